/*
 * Parses a reply into a record, refusing the whole of it when the text is malformed or one known
 * member has the wrong type.
 */
#include "game/ui/json_banner.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace game
{
namespace
{
// False only for a member that is present but not a string; a missing one returns true and leaves
// `into` as it was, which is how defaults survive.
bool ReadText(const nlohmann::json& object, const char* key, std::string& into)
{
    auto it = object.find(key);
    if (it == object.end())
    {
        return true;
    }
    if (!it->is_string())
    {
        return false;
    }
    into = it->get<std::string>();
    return true;
}
} // namespace

std::optional<JsonBanner> JsonBanner::Read(std::string_view text)
{
    // With exceptions off, malformed text gives a discarded value, which the next check turns into
    // no banner.
    nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (reply.is_discarded() || !reply.is_object())
    {
        return std::nullopt;
    }
    JsonBanner banner;
    if (auto it = reply.find("error"); it != reply.end())
    {
        // A whole number within an int (an unsigned one is read as such, so a huge one cannot wrap).
        bool fits =
            it->is_number_unsigned()
                ? it->get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max())
                : it->is_number_integer() && it->get<long long>() >= std::numeric_limits<int>::min() &&
                      it->get<long long>() <= std::numeric_limits<int>::max();
        if (!fits)
        {
            return std::nullopt;
        }
        banner.error = static_cast<int>(it->get<long long>());
    }
    if (!ReadText(reply, "result", banner.result) || !ReadText(reply, "url_store", banner.url_store) ||
        !ReadText(reply, "content", banner.content))
    {
        return std::nullopt;
    }
    return banner;
}

} // namespace game
