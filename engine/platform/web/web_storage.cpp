/*
 * Passes calls on to the page's Module.quarrapinStorage; without that object, Problem returns an
 * empty string and AfterFrame does nothing.
 */
#include "engine/platform/web/web_storage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace
{
// clang-format off
EM_JS(char*, quarrapin_storage_problem, (), {
    var text = (Module.quarrapinStorage && Module.quarrapinStorage.error) || "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, quarrapin_storage_after_frame, (), {
    if (Module.quarrapinStorage) Module.quarrapinStorage.afterFrame();
});
// clang-format on
} // namespace

namespace engine
{

std::string WebStorage::Problem()
{
    char* text = quarrapin_storage_problem();
    // Copied before the free, because the page wrote the text into a malloc'd buffer that this
    // side must release.
    std::string problem = text ? text : "";
    std::free(text);
    return problem;
}

void WebStorage::AfterFrame()
{
    quarrapin_storage_after_frame();
}

} // namespace engine
