/*
 * Keeps one process-wide clipboard pointer that Current reads on each call, falling back to an
 * SdlClipboard built on first need.
 */
#include "engine/ui/clipboard.h"

#include "engine/platform/sdl/sdl_clipboard.h"

namespace engine
{
namespace
{
Clipboard*& Installed()
{
    static Clipboard* installed = nullptr;
    return installed;
}
} // namespace

Clipboard& Clipboard::Current()
{
    if (Clipboard* c = Installed())
    {
        return *c;
    }
    static SdlClipboard system;
    return system;
}

void Clipboard::SetCurrent(Clipboard* clipboard)
{
    Installed() = clipboard;
}

} // namespace engine
