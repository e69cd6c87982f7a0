#pragma once
// Links opened by the desktop: SDL hands them to the system's browser or mail program.
#include "engine/net/url_opener.h"

namespace engine
{

class SdlUrlOpener : public UrlOpener
{
  protected:
    bool OpenLink(const std::string& url) override;
};

} // namespace engine
