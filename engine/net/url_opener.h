#pragma once
// Opens a link outside the game: a web page in the browser (the banner), a new mail in the mail program (the
// editor's mail link). Only http, https and mailto links are opened, whoever asks and wherever the link came
// from (a downloaded banner names its own); anything else is refused with a log line. The desktop opens through
// SDL; headless runs and tests record what was asked.
#include <string>
#include <string_view>

namespace engine
{

class UrlOpener
{
  public:
    virtual ~UrlOpener() = default;

    // Whether the platform took the link (false: refused, or nothing to open it with; logged).
    bool Open(const std::string& url);

    // An http, https or mailto link with something after the scheme, and no control characters.
    static bool IsOpenable(std::string_view url);

  protected:
    // A link that IsOpenable accepted.
    virtual bool OpenLink(const std::string& url) = 0;
};

} // namespace engine
