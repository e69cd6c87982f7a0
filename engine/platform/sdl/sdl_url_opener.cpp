/*
 * Passes a link to SDL_OpenURL; true means the request was launched, not that a page loaded.
 */
#include "engine/platform/sdl/sdl_url_opener.h"

#include "engine/core/log.h"

#include <SDL.h>

namespace engine
{

bool SdlUrlOpener::OpenLink(const std::string& url)
{
    if (SDL_OpenURL(url.c_str()) != 0)
    {
        Log::Warning("Cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
