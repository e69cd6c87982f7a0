#pragma once
// Links asked to open in a headless run, or in a test: there is no browser, so each link is recorded and
// reported as not opened, unless a test says the platform takes them (`opens`). Refused links (see UrlOpener)
// are not recorded.
#include "engine/net/url_opener.h"

#include <string>
#include <vector>

namespace engine
{

class HeadlessUrlOpener : public UrlOpener
{
  public:
    // What OpenLink answers: whether the platform took the link.
    bool opens = false;

    const std::vector<std::string>& links() const
    {
        return links_;
    }

  protected:
    bool OpenLink(const std::string& url) override
    {
        links_.push_back(url);
        return opens;
    }

  private:
    std::vector<std::string> links_;
};

} // namespace engine
