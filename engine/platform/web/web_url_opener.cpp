#include "engine/platform/web/web_url_opener.h"

#include "engine/core/log.h"

#include <emscripten/emscripten.h>

namespace
{
// clang-format off
EM_JS(int, quarrapin_open_link, (const char* link), {
    var url = UTF8ToString(link);
    if (/^mailto:/i.test(url)) {
        window.location.href = url; // the mail program opens; the page stays
        return 1;
    }
    // Null when the browser blocked the tab; the new page gets no hold on this one.
    var tab = window.open(url, "_blank");
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});
// clang-format on
} // namespace

namespace engine
{

bool WebUrlOpener::OpenLink(const std::string& url)
{
    if (quarrapin_open_link(url.c_str()) == 0)
    {
        Log::Warning("The browser did not open \"" + url + "\"");
        return false;
    }
    return true;
}

} // namespace engine
