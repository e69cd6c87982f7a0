#pragma once
// A fresh directory under the system's temp dir, removed with its contents
// when this goes. Tools and tests use one as the data dir of a run that must
// neither read nor change the player's progress.
#include <filesystem>
#include <string_view>

namespace engine
{

class TempDir
{
  public:
    explicit TempDir(std::string_view prefix = "quarrapin");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when no directory could be made.
    const std::filesystem::path& path() const
    {
        return path_;
    }

  private:
    std::filesystem::path path_;
};

} // namespace engine
