/*
 * Text goes through SDL while its video subsystem runs and through a string member otherwise; the
 * two are never synchronised, so text stored before the window opened is not returned afterwards.
 */
#include "engine/platform/sdl/sdl_clipboard.h"

#include "engine/core/log.h"

#include <SDL.h>

namespace engine
{

std::string SdlClipboard::GetText()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return memory_;
    }
    char* text = SDL_GetClipboardText();
    if (!text)
    {
        return {};
    }
    std::string out(text);
    // SDL allocated this buffer, so SDL_free must release it.
    SDL_free(text);
    return out;
}

void SdlClipboard::SetText(std::string_view text)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        memory_ = std::string(text);
        return;
    }
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0)
    {
        Log::Warning(std::string("Cannot copy to the clipboard: ") + SDL_GetError());
    }
}

} // namespace engine
