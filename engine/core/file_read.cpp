#include "engine/core/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{

// What a file that is not a regular file is, for the refusal.
const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
    {
        return "is a directory";
    }
    if (S_ISFIFO(mode))
    {
        return "is a FIFO, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode))
    {
        return "is a device, not a regular file";
    }
    if (S_ISSOCK(mode))
    {
        return "is a socket, not a regular file";
    }
    return "is not a regular file";
}

std::string Because(const char* what, int error)
{
    return std::string(what) + " (" + std::strerror(error) + ")";
}

std::string TooLarge(std::size_t maxBytes)
{
    return "is larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

// Closes the descriptor when the read is done, whichever way.
struct FileDescriptor
{
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0)
        {
            ::close(fd);
        }
    }
};

} // namespace

FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes)
{
    FileRead result;
    // Looked at before opening: opening a FIFO for reading waits for a writer, and opening a device may act.
    struct stat info{};
    if (::stat(file.c_str(), &info) != 0)
    {
        result.missing = errno == ENOENT;
        result.error = result.missing ? std::string("no such file") : Because("cannot be read", errno);
        return result;
    }
    if (!S_ISREG(info.st_mode))
    {
        result.error = KindOf(info.st_mode);
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    {
        result.error = TooLarge(maxBytes);
        return result;
    }
    // Non-blocking, and checked again once open: the name may have been swapped for a FIFO in between.
    FileDescriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (in.fd < 0)
    {
        result.error = Because("cannot be opened", errno);
        return result;
    }
    if (::fstat(in.fd, &info) != 0)
    {
        result.error = Because("cannot be read", errno);
        return result;
    }
    if (!S_ISREG(info.st_mode))
    {
        result.error = KindOf(info.st_mode);
        return result;
    }
    // One byte more than allowed tells a file that grew past the limit since it was looked at.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;)
    {
        if (filled == text.size())
        {
            if (text.size() > maxBytes)
            {
                result.error = TooLarge(maxBytes);
                return result;
            }
            text.resize(std::min(maxBytes + 1, text.size() * 2 + 4096));
        }
        ssize_t n = ::read(in.fd, text.data() + filled, text.size() - filled);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            result.error = Because("cannot be read", errno);
            return result;
        }
        if (n == 0)
        {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    if (filled > maxBytes)
    {
        result.error = TooLarge(maxBytes);
        return result;
    }
    text.resize(filled);
    result.text = std::move(text);
    return result;
}

} // namespace engine
