// Files from outside are read whole only when they are regular files within the cap; anything else is refused
// at once, with its own reason, and never blocks.
#include "engine/core/file_read.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(FileReadTest, ReadsRegularFilesUpToTheCapAndRefusesEverythingElse)
{
    testing_support::TempDir dir;
    constexpr std::size_t CAP = 64;
    struct Case
    {
        const char* name;
        std::function<fs::path()> make;
        // Empty: read; else a fragment of the refusal.
        std::string refusal;
        std::string text;
    };
    const Case cases[] = {
        {"empty file", [&] { Write(dir.path() / "empty", ""); return dir.path() / "empty"; }, "", ""},
        {"at the cap", [&] { Write(dir.path() / "full", std::string(CAP, 'a')); return dir.path() / "full"; }, "",
         std::string(CAP, 'a')},
        {"one byte over the cap",
         [&] {
             Write(dir.path() / "over", std::string(CAP + 1, 'a'));
             return dir.path() / "over";
         },
         "larger than the limit of 64 bytes", ""},
        {"missing", [&] { return dir.path() / "missing"; }, "no such file", ""},
        {"directory", [&] { return dir.path(); }, "is a directory", ""},
        {"FIFO with no writer",
         [&] {
             fs::path fifo = dir.path() / "fifo";
             EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
             return fifo;
         },
         "is a FIFO", ""},
        {"endless device", [] { return fs::path("/dev/zero"); }, "is a device", ""},
        {"symlink to a FIFO",
         [&] {
             fs::create_symlink(dir.path() / "fifo", dir.path() / "link");
             return dir.path() / "link";
         },
         "is a FIFO", ""},
    };
    // A read that blocks ends the test process instead of hanging it.
    ::alarm(20);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::FileRead read = engine::ReadRegularFile(c.make(), CAP);
        if (c.refusal.empty())
        {
            EXPECT_TRUE(read.ok()) << read.error;
            EXPECT_EQ(read.text, c.text);
        }
        else
        {
            EXPECT_FALSE(read.ok());
            EXPECT_NE(read.error.find(c.refusal), std::string::npos) << read.error;
            EXPECT_TRUE(read.text.empty());
        }
    }
    ::alarm(0);
}

} // namespace
