#pragma once
// The clipboard text fields copy to and paste from. The run uses the one
// installed with SetCurrent (tests install a HeadlessClipboard); without
// one, the system clipboard (SdlClipboard), which keeps the text in memory
// while no display is open.
#include <string>
#include <string_view>

namespace engine
{

class Clipboard
{
  public:
    virtual ~Clipboard() = default;

    // UTF-8; empty when the clipboard holds no text.
    virtual std::string GetText() = 0;
    virtual void SetText(std::string_view text) = 0;

    static Clipboard& Current();
    // Not owned; nullptr goes back to the system clipboard.
    static void SetCurrent(Clipboard* clipboard);
};

} // namespace engine
