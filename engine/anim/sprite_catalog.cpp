#include "engine/anim/sprite_catalog.h"

#include "engine/core/assets.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine
{

std::shared_ptr<const ManifestSpriteCatalog> ManifestSpriteCatalog::Load(const std::filesystem::path& manifestFile)
{
    auto catalog = std::make_shared<ManifestSpriteCatalog>();
    const std::string where = "Sprite manifest " + manifestFile.string() + ": ";
    std::ifstream in(manifestFile, std::ios::binary);
    if (!in)
    {
        Log::Error(where + "file not found");
        return catalog;
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("sprites") || !root["sprites"].is_object())
    {
        Log::Error(where + "not a sprite manifest (no \"sprites\" object)");
        return catalog;
    }
    for (const auto& [path, entry] : root["sprites"].items())
    {
        Sheet sheet;
        if (entry.is_object())
        {
            if (auto count = entry.find("frameCount"); count != entry.end() && count->is_number_integer())
            {
                sheet.frameCount = count->get<int>();
            }
            if (auto names = entry.find("frames"); names != entry.end() && names->is_array())
            {
                for (const auto& name : *names)
                {
                    sheet.frameNames.push_back(name.is_string() ? name.get<std::string>() : std::string());
                }
            }
        }
        if (sheet.frameCount < 1)
        {
            Log::Error(where + "sprite '" + path + "' has no frames");
            continue;
        }
        catalog->sprites_.emplace(path, std::move(sheet));
    }
    return catalog;
}

std::shared_ptr<const ManifestSpriteCatalog> ManifestSpriteCatalog::LoadDefault()
{
    return Load(AssetDir() / "sprites" / "manifest.json");
}

std::optional<int> ManifestSpriteCatalog::FrameCount(std::string_view sprite) const
{
    auto it = sprites_.find(sprite);
    if (it == sprites_.end())
    {
        return std::nullopt;
    }
    return it->second.frameCount;
}

std::optional<int> ManifestSpriteCatalog::FrameIndex(std::string_view sprite, std::string_view frameName) const
{
    auto it = sprites_.find(sprite);
    if (it == sprites_.end())
    {
        return std::nullopt;
    }
    const auto& names = it->second.frameNames;
    for (size_t i = 0; i < names.size() && static_cast<int>(i) < it->second.frameCount; ++i)
    {
        if (names[i] == frameName)
        {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

} // namespace engine
