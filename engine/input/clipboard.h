#pragma once
// The clipboard text fields copy to and paste from: a service of the run (Runtime::services()), which the
// platform provides (SdlClipboard on a desktop, HeadlessClipboard in headless runs and tests).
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
};

} // namespace engine
