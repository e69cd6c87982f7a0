/*
 * Loads libcurl at run time and fills a table of function pointers that callers use in place of
 * linked symbols. Load looks a name up in a process-wide map and, the first time, has Open load
 * the file, resolve the functions and run libcurl's global start-up.
 */
#include "engine/net/curl/curl_library.h"

#include "engine/core/log.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace engine
{
namespace
{
// Resolves every function, or says which one is missing.
bool Resolve(void* handle, CurlLibrary& lib, std::string& missing)
{
    bool ok = true;
    auto get = [&](auto& fn, const char* symbol) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, symbol));
        // Only the first missing name is kept for the log; the lookups after it still run but
        // cannot replace it.
        if (!fn && ok)
        {
            ok = false;
            missing = symbol;
        }
    };
    get(lib.global_init, "curl_global_init");
    get(lib.multi_init, "curl_multi_init");
    get(lib.multi_cleanup, "curl_multi_cleanup");
    get(lib.multi_add_handle, "curl_multi_add_handle");
    get(lib.multi_remove_handle, "curl_multi_remove_handle");
    get(lib.multi_perform, "curl_multi_perform");
    get(lib.multi_info_read, "curl_multi_info_read");
    get(lib.easy_init, "curl_easy_init");
    get(lib.easy_cleanup, "curl_easy_cleanup");
    get(lib.easy_setopt, "curl_easy_setopt");
    get(lib.easy_getinfo, "curl_easy_getinfo");
    get(lib.easy_strerror, "curl_easy_strerror");
    return ok;
}

std::unique_ptr<CurlLibrary> Open(const std::string& name)
{
    // Kept loaded for the rest of the run: transfers and their callbacks may outlive any one client.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        // dlerror may return null, which must not be appended to a string.
        const char* why = dlerror();
        Log::Error("HTTP: " + name + " cannot be loaded (" + (why ? why : "not found") + "); downloads fail");
        return nullptr;
    }
    auto lib = std::make_unique<CurlLibrary>();
    std::string missing;
    if (!Resolve(handle, *lib, missing))
    {
        Log::Error("HTTP: " + name + " has no " + missing + "; downloads fail");
        dlclose(handle);
        return nullptr;
    }
    if (lib->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    {
        Log::Error("HTTP: " + name + " could not start; downloads fail");
        return nullptr;
    }
    return lib;
}
} // namespace

const CurlLibrary* CurlLibrary::Load(const std::string& name)
{
    // Held while the library opens as well, so a second thread asking meanwhile waits for the
    // result instead of starting libcurl again.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<CurlLibrary>> loaded;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = loaded.find(name);
    if (it == loaded.end())
    {
        // A failure is stored as null: later calls with that name return null without another
        // attempt or log line.
        it = loaded.emplace(name, Open(name)).first;
    }
    return it->second.get();
}

} // namespace engine
