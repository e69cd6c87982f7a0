/*
 * Decides by its scheme whether a link may leave the game, then hands an accepted one unchanged to
 * the platform's OpenLink. A refused link is logged and never gets that far.
 */
#include "engine/net/url_opener.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cctype>

namespace engine
{

bool UrlOpener::IsOpenable(std::string_view url)
{
    if (std::any_of(url.begin(), url.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); }))
    {
        return false;
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon + 1 >= url.size())
    {
        return false;
    }
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "mailto")
    {
        return true;
    }
    return (scheme == "http" || scheme == "https") && url.substr(colon + 1).starts_with("//") && url.size() > colon + 3;
}

bool UrlOpener::Open(const std::string& url)
{
    if (!IsOpenable(url))
    {
        std::string shown = url.substr(0, 200);
        std::replace_if(
            shown.begin(), shown.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); }, '?');
        Log::Warning("Not opening \"" + shown + "\": only http, https and mailto links are opened");
        return false;
    }
    return OpenLink(url);
}

} // namespace engine
