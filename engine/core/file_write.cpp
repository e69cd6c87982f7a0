/*
 * Writes the text to a temporary sibling of the target and renames it into place only once write,
 * fsync and close have succeeded. The first failure's reason is kept as text, so cleanup cannot
 * overwrite it through errno.
 */
#include "engine/core/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace engine
{
namespace
{
void Fail(std::string* error, const std::string& what)
{
    if (error)
    {
        *error = what;
    }
}

std::string Reason()
{
    return std::strerror(errno);
}
} // namespace

bool WriteTextFileAtomically(const std::filesystem::path& file, std::string_view text, std::string* error)
{
    // The same folder keeps the rename within one directory: level.txt is written as
    // .~level.txt.tmp.
    const std::filesystem::path temp =
        file.parent_path() / (std::string(TEMP_FILE_PREFIX) + file.filename().string() + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        Fail(error, "cannot create " + file.filename().string() + ": " + Reason());
        return false;
    }
    const char* at = text.data();
    std::size_t left = text.size();
    bool ok = true;
    std::string why;
    while (left > 0)
    {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            ok = false;
            why = Reason();
            break;
        }
        // A write may be partial: if 4 of 10 bytes go out, the next pass sends the remaining 6.
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0)
    {
        ok = false;
        why = Reason();
    }
    // Closes after a failure too, but then keeps the earlier reason.
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        why = Reason();
    }
    if (ok && std::rename(temp.c_str(), file.c_str()) != 0)
    {
        ok = false;
        why = Reason();
    }
    if (!ok)
    {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        Fail(error, "cannot write " + file.filename().string() + ": " + why);
    }
    return ok;
}

} // namespace engine
