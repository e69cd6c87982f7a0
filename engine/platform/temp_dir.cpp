#include "engine/platform/temp_dir.h"

#include "engine/core/log.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace engine
{

TempDir::TempDir(std::string_view prefix)
{
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
    {
        base = "/tmp";
    }
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (char* made = ::mkdtemp(pattern.data()))
    {
        path_ = made;
    }
    else
    {
        Log::Error("Cannot make a temporary directory under " + base.string());
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    if (!path_.empty())
    {
        std::filesystem::remove_all(path_, ec);
    }
}

} // namespace engine
