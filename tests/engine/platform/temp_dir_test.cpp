// A temporary dir goes with its owner; one left by a process that was killed goes with the next one made.
#include "engine/platform/temp_dir.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Points TMPDIR elsewhere while it lives.
class TmpdirOverride
{
  public:
    // The override changes the environment of the whole process, and a child forked while it lives
    // inherits it.
    explicit TmpdirOverride(const fs::path& dir)
    {
        // The old value is copied into a string, because setenv may free or overwrite the text
        // getenv points at. An unset variable leaves previous_ empty, and the destructor then
        // unsets it again.
        if (const char* old = std::getenv("TMPDIR"))
        {
            previous_ = old;
        }
        ::setenv("TMPDIR", dir.c_str(), 1);
    }
    ~TmpdirOverride()
    {
        if (previous_.empty())
        {
            ::unsetenv("TMPDIR");
        }
        else
        {
            ::setenv("TMPDIR", previous_.c_str(), 1);
        }
    }

  private:
    std::string previous_;
};

// A dir made by a child process that ends without removing it, as a killed tool would.
fs::path LeftByAnEndedProcess()
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    // A real second process is needed, because the name of a temporary dir carries the id of the
    // process that made it.
    pid_t child = ::fork();
    if (child == 0)
    {
        auto* dir = new engine::TempDir("quarrapin-left"); // never destroyed
        std::string path = dir->path().string();
        (void)!::write(fds[1], path.data(), path.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    char buffer[4096];
    // The parent has closed its own write end, so a child that dies before writing gives end of
    // file here instead of a read that blocks for ever.
    ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    ::close(fds[0]);
    // An ended child keeps its process id until it is waited for, so without this it could still
    // pass for a running process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return n > 0 ? fs::path(std::string(buffer, static_cast<std::size_t>(n))) : fs::path();
}

void Age(const fs::path& dir, std::chrono::minutes age)
{
    fs::last_write_time(dir, fs::file_time_type::clock::now() - age);
}

TEST(TempDirTest, IsRemovedWithItsOwner)
{
    fs::path made;
    {
        engine::TempDir dir("quarrapin-owned");
        made = dir.path();
        ASSERT_TRUE(fs::is_directory(made));
        // The dashes on both sides keep a short id from matching inside a longer number.
        std::string pid = "-";
        pid += std::to_string(::getpid());
        pid += '-';
        EXPECT_NE(made.filename().string().find(pid), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(made));
}

TEST(TempDirTest, LeftoversOfEndedProcessesGoWhenOldEnough)
{
    testing_support::TempDir base;
    // Declared after base, so TMPDIR is restored before the folder it points to is removed.
    TmpdirOverride tmpdir(base.path());
    const auto old = std::chrono::minutes(engine::TempDir::LEFTOVER_MINUTES + 1);

    fs::path ended = LeftByAnEndedProcess();
    ASSERT_TRUE(fs::is_directory(ended));
    // Differs from the first leftover only in its age, as it is left out of the ageing loop below.
    fs::path young = LeftByAnEndedProcess();
    // Process 1 always runs: its dir may still be in use.
    fs::path running = base.path() / "quarrapin-left-1-abcdef";
    // Not one of ours by its name.
    fs::path foreign = base.path() / "quarrapin-left-notapid";
    fs::path otherPrefix = base.path() / "quarrapin-elsewhere-999999-abcdef";
    for (const fs::path& p : {running, foreign, otherPrefix})
    {
        fs::create_directories(p);
    }
    for (const fs::path& p : {ended, running, foreign, otherPrefix})
    {
        Age(p, old);
    }

    // Making a dir is what sweeps the leftovers, so everything above must be in place first.
    engine::TempDir next("quarrapin-left");
    ASSERT_FALSE(next.path().empty()) << next.error();
    EXPECT_FALSE(fs::exists(ended));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(otherPrefix));
}

TEST(TempDirTest, NoUsableTemporaryFolderGivesAnEmptyPathAndAReason)
{
    testing_support::TempDir base;
    // Nothing can be created beneath a regular file, not even by root, whom permission bits would
    // not stop.
    fs::path file = base.path() / "a-file";
    { std::ofstream(file) << "x"; }
    TmpdirOverride tmpdir(file);
    engine::TempDir dir("quarrapin-none");
    EXPECT_TRUE(dir.path().empty());
    EXPECT_FALSE(dir.error().empty());
}

} // namespace
