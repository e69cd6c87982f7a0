// `quarrapin level fmt FILE`: compact text on success, one clear line on a fault.
#include "app/level_fmt_command.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
const std::string CORPUS = std::string(QUARRAPIN_SOURCE_DIR) + "/tests/fuzz/corpus/";

struct Result
{
    int code;
    std::string out, err;
};

Result Format(const std::string& file)
{
    testing_support::LogCapture log;
    std::ostringstream out, err;
    int code = RunLevelFmt(file, out, err);
    return {code, out.str(), err.str()};
}

TEST(LevelFmtCommandTest, PrintsTheCompactTextOfAGoodFile)
{
    testing_support::TempDir dir;
    auto file = dir.path() / "spaced level.json";
    std::ofstream(file) << "{ \"objects\" : [ ],\n  \"background\" : \"Background/Level1/lv1\", \"extra\": 1 }\n";
    Result r = Format(file.string());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "{\"backgroundId\":0,\"background\":\"Background/Level1/lv1\",\"objects\":[]}\n");
    EXPECT_EQ(r.err, "");
}

TEST(LevelFmtCommandTest, FaultsGiveOneLineOnStandardErrorAndStatusOne)
{
    testing_support::TempDir dir;
    struct Case
    {
        std::string file;
        std::string fragment;
    };
    const Case cases[] = {
        {CORPUS + "wrong_type.json", "must be an object"},
        {(dir.path() / "missing.json").string(), "no such file"},
        {dir.path().string(), "directory"},
        {(dir.path() / "fifo").string(), "is a FIFO, not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
        {(dir.path() / "big.json").string(), "is larger than the limit of 4194304 bytes"},
    };
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    std::ofstream(dir.path() / "big.json") << "{\"objects\":[" << std::string(4u << 20, ' ') << "]}";
    // A read that blocks ends the test instead of hanging it.
    ::alarm(20);
    for (const auto& c : cases)
    {
        Result r = Format(c.file);
        EXPECT_EQ(r.code, 1) << c.file;
        EXPECT_EQ(r.out, "") << c.file;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    ::alarm(0);
}

} // namespace
