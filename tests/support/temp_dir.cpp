/*
 * Makes a uniquely named directory under the system's temporary path with mkdtemp and removes it,
 * contents included, when the object is destroyed.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace testing_support
{

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quarrapin-test-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data()))
    {
        path_ = made;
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

} // namespace testing_support
