#pragma once
// A fresh directory under the system's temp dir ($TMPDIR, else /tmp),
// removed with its contents when this goes. Tools and tests use one as the
// data dir of a run that must neither read nor change the player's progress.
//
// The name carries the process id ("<prefix>-<pid>-XXXXXX"), so a directory
// left behind by a process that was killed before it could remove it is
// removed by the next TempDir made with the same prefix, once it is a few
// minutes old and no process of that id is running.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine
{

class TempDir
{
  public:
    // How old a leftover of a process that is gone must be before it is removed.
    static constexpr int LEFTOVER_MINUTES = 5;

    explicit TempDir(std::string_view prefix = "quarrapin");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when no directory could be made; error() then says why (nothing is logged: the caller reports it).
    const std::filesystem::path& path() const
    {
        return path_;
    }
    const std::string& error() const
    {
        return error_;
    }

  private:
    std::filesystem::path path_;
    std::string error_;
};

} // namespace engine
