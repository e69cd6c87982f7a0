#pragma once
// Links opened by the web page: http and https in a new tab, mail links by the browser's mail handler. A
// browser opens a tab only soon after a tap (the game's taps qualify); a blocked tab is reported as not opened.
#include "engine/net/url_opener.h"

namespace engine
{

class WebUrlOpener : public UrlOpener
{
  protected:
    bool OpenLink(const std::string& url) override;
};

} // namespace engine
