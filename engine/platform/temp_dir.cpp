#include "engine/platform/temp_dir.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <system_error>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{

// Whether a process of this id may still be running (it exists, perhaps under another user).
bool ProcessMayRun(long pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

// Removes "<prefix>-<pid>-XXXXXX" directories under `base` that belong to this user, whose process is gone and
// which were last changed long enough ago. Best effort: whatever cannot be removed stays.
void RemoveLeftovers(const std::filesystem::path& base, const std::string& prefix)
{
    const std::string start = prefix + "-";
    const auto oldest = std::chrono::system_clock::now() - std::chrono::minutes(TempDir::LEFTOVER_MINUTES);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (name.compare(0, start.size(), start) != 0)
        {
            continue;
        }
        // The id, then "-" and the six characters mkdtemp chose.
        const char* first = name.data() + start.size();
        const char* last = name.data() + name.size();
        long pid = 0;
        auto [rest, parsed] = std::from_chars(first, last, pid);
        if (parsed != std::errc() || last - rest != 7 || *rest != '-')
        {
            continue;
        }
        struct stat info{};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
            std::chrono::system_clock::from_time_t(info.st_mtime) > oldest || ProcessMayRun(pid) ||
            pid == static_cast<long>(::getpid()))
        {
            continue;
        }
        std::error_code removeError;
        std::filesystem::remove_all(it->path(), removeError);
    }
}

} // namespace

TempDir::TempDir(std::string_view prefix)
{
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
    {
        error_ = "no temporary folder to make it in (" + ec.message() + ")";
        return;
    }
    // Once per prefix and process: a tool makes one for every play, and the temp dir may hold many entries.
    static std::set<std::string> swept;
    if (swept.insert((base / std::string(prefix)).string()).second)
    {
        RemoveLeftovers(base, std::string(prefix));
    }
    std::string pattern =
        (base / (std::string(prefix) + "-" + std::to_string(static_cast<long>(::getpid())) + "-XXXXXX")).string();
    if (char* made = ::mkdtemp(pattern.data()))
    {
        path_ = made;
        return;
    }
    error_ = "cannot make it under " + base.string() + " (" + std::strerror(errno) + ")";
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
