#pragma once
// Reads a whole file that comes from outside the program (a level, a tap
// list, an asset, a manifest) with a cap on its size, so that nothing such a
// file says can make the reader block or spend unbounded memory:
//   - only regular files are read: a FIFO, a device, a socket or a directory
//     is refused without being read (and a FIFO without waiting for a writer);
//   - at most `maxBytes` + 1 bytes are read: a larger file is refused, also
//     one that grows while it is read.
// Never throws; a refusal carries one short reason for the caller's message.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine
{

struct FileRead
{
    std::string text;
    // Empty on success; else why the file was refused, as in "is a FIFO, not a regular file".
    std::string error;
    // The refusal is that no file has this name.
    bool missing = false;

    bool ok() const
    {
        return error.empty();
    }
};

FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

} // namespace engine
