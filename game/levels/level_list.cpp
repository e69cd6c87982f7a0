/*
 * Serves the built-in level texts from one process-wide cache, filled by the first levels() call
 * or directly by Use. Text goes through levels() too, so either may trigger the load. Reset
 * empties the cache, and the next request reads the assets again.
 */
#include "game/levels/level_list.h"

#include "engine/core/assets.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

namespace game
{
namespace
{
// The optional tells "not loaded yet" from "loaded but empty", so a failed load is not retried on
// every call.
std::optional<std::vector<std::string>>& Cache()
{
    static std::optional<std::vector<std::string>> cache;
    return cache;
}

std::vector<std::string> Load()
{
    std::vector<std::string> out;
    auto text = engine::ReadTextAsset("levels/LevelList", ".json");
    if (!text)
    {
        return out;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, tested first below.
    nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
    if (list.is_discarded() || !list.is_object() || !list.contains("levels") || !list["levels"].is_array())
    {
        engine::Log::Error("LevelList: expected {\"levels\": [names...]}");
        return out;
    }
    for (const auto& entry : list["levels"])
    {
        if (!entry.is_string())
        {
            engine::Log::Error("LevelList: an entry is not a resource name");
            out.emplace_back();
            continue;
        }
        // A missing level keeps its place as an empty text, which parses as no level.
        out.push_back(engine::ReadTextAsset("levels/" + entry.get<std::string>(), ".json").value_or(""));
    }
    return out;
}
} // namespace

const std::vector<std::string>& LevelList::levels()
{
    if (!Cache())
    {
        Cache() = Load();
    }
    return *Cache();
}

std::optional<std::string> LevelList::Text(int level)
{
    const auto& all = levels();
    if (level < 1 || static_cast<size_t>(level) > all.size())
    {
        return std::nullopt;
    }
    return all[static_cast<size_t>(level - 1)];
}

// References returned by levels() are invalid after this; Text hands out copies.
void LevelList::Reset()
{
    Cache().reset();
}

void LevelList::Use(std::vector<std::string> texts)
{
    Cache() = std::move(texts);
}

} // namespace game
