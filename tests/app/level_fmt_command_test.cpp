// `quarrapin level fmt FILE`: compact text on success, one clear line on a
// fault, one line for each thing the game would not build as written.
#include "app/level_fmt_command.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
const std::string CORPUS = std::string(QUARRAPIN_SOURCE_DIR) + "/tests/fuzz/corpus/";

// What one run of the command leaves behind: its status and the text of both streams, kept apart
// so a test can require one of them to be empty.
struct Result
{
    int code;
    std::string out, err;
};

// One object of a level text at x (y 0, scale 1).
std::string Object(const std::string& path, const std::string& x)
{
    // x is pasted in as text, not converted from a number, so a case can write a form such as 1e9
    // exactly as a level file might.
    return "{\"path\":\"" + path + "\",\"pos\":{\"x\":" + x + ",\"y\":0,\"z\":0},\"scale\":{\"x\":1,\"y\":1,\"z\":1}}";
}

// Runs the command in this process on string streams. The log capture lasts for this call only, so
// each run starts with a fresh one.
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
    // A door and a treasure off the screen's right edge: placed all the same, no fault.
    std::ofstream(file) << "{ \"objects\" : [ " << Object("Items/Door", "0") << ", " << Object("Items/Treasure", "7")
                        << " ],\n  \"background\" : \"Background/Level1/lv1\", \"extra\": 1 }\n";
    Result r = Format(file.string());
    EXPECT_EQ(r.code, 0) << r.err;
    // rfind with position 0 can match only at the very start, which makes this a prefix test. The
    // input gives objects first and no backgroundId, so the expected prefix also fixes the order
    // of the keys and the written default.
    EXPECT_EQ(r.out.rfind("{\"backgroundId\":0,\"background\":\"Background/Level1/lv1\",\"objects\":[{", 0), 0u)
        << r.out;
    // The input spans two lines; the compact text must end up as one.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    EXPECT_EQ(r.err, "");
}

TEST(LevelFmtCommandTest, EveryShippedLevelPasses)
{
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QUARRAPIN_SOURCE_DIR) + "/assets/levels"))
    {
        const std::string name = entry.path().filename().string();
        // find_first_not_of takes its argument as a set of characters, so a name passes when it
        // holds only digits, dots and the letters j, s, o, n: "12.json" is kept, while "list.json"
        // is skipped for its l.
        if (entry.path().extension() != ".json" || name.find_first_not_of("0123456789.json") != std::string::npos)
        {
            continue;
        }
        ++levels;
        Result r = Format(entry.path().string());
        EXPECT_EQ(r.code, 0) << r.err;
    }
    // Without a least count, a folder with no matching names would let the test pass having
    // checked nothing.
    EXPECT_GE(levels, 20);
}

TEST(LevelFmtCommandTest, ALevelTheGameCannotBuildAsWrittenIsNamedLineByLineWithStatusOne)
{
    testing_support::TempDir dir;
    const std::string door = Object("Items/Door", "0");
    const std::string treasure = Object("Items/Treasure", "1");
    struct Case
    {
        std::string text;
        std::vector<std::string> lines;
    };
    // Objects are counted from 0 in the messages, so the spike written after the door and the
    // treasure is object 2. Cases with two faults list their lines in the order the command must
    // print them.
    const Case cases[] = {
        {"{}", {"no door", "no treasure"}},
        {"{\"taps\":[[0,1]]}", {"no door", "no treasure"}},
        {"{\"objects\":[" + door + "," + treasure + "," + Object("Nope/Thing", "2") + "]}",
         {"unknown object 'Nope/Thing'"}},
        {"{\"objects\":[" + door + "," + treasure + "," + Object("Traps/Spike", "1e9") + "]}",
         {"beyond the game's limits: object 2 'Traps/Spike': pos.x is 1e+09, beyond 1000"}},
        // An object written without its scale has none: the game skips it.
        {"{\"objects\":[" + door + "," + treasure + ",{\"path\":\"Traps/Spike\"}]}",
         {"beyond the game's limits: object 2 'Traps/Spike': scale.x is 0, too thin (below 0.01)"}},
        {"{\"objects\":[" + door + "," + door + "," + treasure + "]}", {"2 doors"}},
    };
    for (const Case& c : cases)
    {
        const auto file = dir.path() / "level.json";
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before Format opens it. Each case overwrites the one before.
        std::ofstream(file) << c.text;
        Result r = Format(file.string());
        EXPECT_EQ(r.code, 1) << c.text;
        EXPECT_EQ(r.out, "") << c.text;
        std::string expected;
        for (const std::string& line : c.lines)
        {
            expected += "level fmt: " + file.string() + ": " + line + "\n";
        }
        // Compares the whole of standard error, so an additional line or a changed order fails as
        // well as a missing one.
        EXPECT_EQ(r.err, expected) << c.text;
    }
}

TEST(LevelFmtCommandTest, FaultsGiveOneLineOnStandardErrorAndStatusOne)
{
    testing_support::TempDir dir;
    struct Case
    {
        std::string file;
        std::string fragment;
    };
    // Only paths are built here. The FIFO and big.json are created below, before the loop, and
    // missing.json is never created.
    const Case cases[] = {
        {CORPUS + "wrong_type.json", "must be an object"},
        {(dir.path() / "missing.json").string(), "no such file"},
        {dir.path().string(), "directory"},
        {(dir.path() / "fifo").string(), "is a FIFO, not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
        {(dir.path() / "big.json").string(), "is larger than the limit of 4194304 bytes"},
    };
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    // 4 << 20 is 4194304 spaces, the limit itself; the 14 characters around them take the file
    // just past it.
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
