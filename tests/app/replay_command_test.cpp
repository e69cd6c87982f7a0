// `quarrapin replay`, `verify`, `solve` and `screenshot` as a player or level designer meets their faults: each
// bad argument and bad file is named with its true reason, and no fault lets a tool touch the player's data.
#include "app/levels_command.h"
#include "app/replay_command.h"
#include "app/screenshot_command.h"
#include "app/solve_command.h"
#include "app/verify_command.h"
#include "engine/store/key_value_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
const std::string LEVEL_1 = std::string(QUARRAPIN_SOURCE_DIR) + "/assets/levels/1.json";

struct Result
{
    int code;
    std::string out, err;
};

// Runs the command in this process and returns its status with both streams, so that a test can
// tell a result from a complaint.
Result Replay(const std::vector<std::string>& args)
{
    testing_support::LogCapture log;
    std::ostringstream out, err;
    int code = RunReplay(args, out, err);
    return {code, out.str(), err.str()};
}

// Binary mode keeps the bytes as given, and the unnamed stream closes before the function returns,
// so a command run next reads the full text.
void Write(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// Reads without skipping white space or changing line ends, so that two files can be compared byte
// for byte.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets an environment variable while it lives.
class EnvOverride
{
  public:
    EnvOverride(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
        {
            // Copied before setenv below, which may overwrite or release the storage that getenv's
            // pointer leads to.
            previous_ = old;
            had_ = true;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvOverride()
    {
        // An unset variable and one set to an empty value are different states; had_ tells them
        // apart, so the destructor brings back the right one.
        if (had_)
        {
            ::setenv(name_, previous_.c_str(), 1);
        }
        else
        {
            ::unsetenv(name_);
        }
    }

  private:
    // Holds the caller's pointer, not a copy: the name must outlive this object, as a string
    // literal does.
    const char* name_;
    std::string previous_;
    bool had_ = false;
};

TEST(ReplayCommandTest, EachBadArgumentGetsItsReasonAndStatusTwo)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string reason;
    };
    // The test never creates t.json or extra.json. Expecting status 2 with the usage text, where a
    // bad file gives 1, means that arguments are judged before files are read.
    const Case cases[] = {
        {{}, "expected a level file and a tap file"},
        {{LEVEL_1}, "expected a level file and a tap file"},
        {{LEVEL_1, "t.json", "extra.json"}, "expected a level file and a tap file"},
        {{LEVEL_1, "t.json", "--frames", "out", "--every", "abc"}, "--every needs a whole number from 1 to 216000, got 'abc'"},
        {{LEVEL_1, "t.json", "--frames", "out", "--every", "0"}, "got '0'"},
        {{LEVEL_1, "t.json", "--frames", "out", "--every", "-5"}, "got '-5'"},
        {{LEVEL_1, "t.json", "--frames", "out", "--every", "10x"}, "got '10x'"},
        {{LEVEL_1, "t.json", "--every", "10"}, "--every needs --frames"},
        {{LEVEL_1, "t.json", "--frames"}, "--frames needs a value"},
        {{LEVEL_1, "t.json", "--fast"}, "unknown option '--fast'"},
    };
    for (const Case& c : cases)
    {
        Result r = Replay(c.args);
        EXPECT_EQ(r.code, 2) << c.reason;
        EXPECT_EQ(r.err.rfind("replay: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    }

    std::ostringstream out, err;
    // 91 is a number, only out of range, while the "3x" given to verify below is no number at all;
    // each has its own wording.
    EXPECT_EQ(RunSolve(std::vector<std::string>{"91"}, out, err), 2);
    EXPECT_NE(err.str().find("not a level number from 1 to 90: 91"), std::string::npos) << err.str();
    // A waypoint is a point of the screen, X,Y in world units.
    for (const char* via : {"", "5", "a,b", "1,2,3", "1,", ",2", "99,0", "nan,0"})
    {
        // The stream is shared by these runs, so it is emptied first; otherwise the message of an
        // earlier run would satisfy the search.
        err.str("");
        std::vector<std::string> args = {"1", "--via"};
        // Only a non-empty entry is passed on. Otherwise --via is the last argument and has no
        // value, which must give the same message.
        if (*via)
        {
            args.push_back(via);
        }
        EXPECT_EQ(RunSolve(args, out, err), 2) << via;
        EXPECT_NE(err.str().find("--via takes a point X,Y"), std::string::npos) << via << ": " << err.str();
    }
    err.str("");
    EXPECT_EQ(RunVerify({"3x"}, out, err), 2);
    EXPECT_NE(err.str().find("not a level number: 3x"), std::string::npos) << err.str();
}

TEST(ReplayCommandTest, EachBadTapFileGetsItsTrueReason)
{
    testing_support::TempDir dir;
    struct Case
    {
        const char* name;
        // Makes the file when its case runs and returns the path to hand to the command.
        std::function<fs::path()> make;
        std::string reason;
    };
    // Returns a maker for a text file. The inner lambda copies name and content because it runs
    // after this call has returned; dir can be held by reference since it lives to the end of the
    // test.
    auto text = [&](const char* name, const std::string& content) {
        return [&dir, name, content] {
            Write(dir.path() / name, content);
            return dir.path() / name;
        };
    };
    // The limits are tried at their edges: 216001 is one frame past 216000, which is 60 x 60 x 60,
    // an hour at 60 frames a second. A tap ending at frame 10 bars the next from going down at 10.
    // 18446744073709551615 is the largest unsigned 64-bit number and must be reported as too late,
    // not as negative. The last file holds 1048576 spaces, the limit itself, and its other
    // characters take it over.
    const Case cases[] = {
        {"empty", text("empty.json", ""), "not a tap list: the text is empty"},
        {"not JSON", text("bad.json", "{taps"), "not a tap list: not valid JSON"},
        {"array", text("array.json", "[[0,4]]"), "not a tap list: not a JSON object"},
        {"negative", text("negative.json", R"({"taps":[[-1,4]]})"), "taps[0] has a negative frame number"},
        {"past an hour", text("late.json", R"({"taps":[[0,4],[10,216001]]})"),
         "taps[1] is past the limit of 216000 frames (an hour of play)"},
        {"huge frame", text("huge.json", R"({"taps":[[18446744073709551615,1]]})"), "taps[0] is past the limit"},
        {"up before down", text("reversed.json", R"({"taps":[[9,4]]})"),
         "taps[0] lifts the finger at frame 4, before it goes down at frame 9"},
        {"overlapping", text("overlap.json", R"({"taps":[[0,10],[10,12]]})"),
         "taps[1] goes down at frame 10, not after the tap before it ends at frame 10"},
        {"not a pair", text("triple.json", R"({"taps":[[1,2,3]]})"), "taps[0] must be [down, up] whole frame numbers"},
        {"directory", [&] { return dir.path(); }, "is a directory"},
        {"FIFO",
         [&] {
             // Opening a FIFO for reading blocks while nobody writes to it, so the command has to
             // look at the file's type first; the alarm ends the test if it waits instead.
             EXPECT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
             return dir.path() / "fifo";
         },
         "is a FIFO, not a regular file"},
        {"over 1 MiB", text("big.json", R"({"taps":[)" + std::string(1 << 20, ' ') + "]}"),
         "is larger than the limit of 1048576 bytes"},
    };
    ::alarm(60);
    for (const Case& c : cases)
    {
        fs::path taps = c.make();
        Result r = Replay({LEVEL_1, taps.string()});
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        // The message must name the file at fault, here the tap file and not the level given
        // beside it.
        EXPECT_NE(r.err.find(taps.string() + ": "), std::string::npos) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << ": " << r.err;
    }
    ::alarm(0);
}

TEST(ReplayCommandTest, FramesFolderThatCannotBeMadeFailsBeforePlaying)
{
    testing_support::TempDir dir;
    Write(dir.path() / "taps.json", R"({"taps":[]})");
    // A regular file standing where a folder is needed: "file/out" cannot be created beneath it,
    // whatever the permissions of the user running the test.
    Write(dir.path() / "file", "x");
    Result r = Replay({LEVEL_1, (dir.path() / "taps.json").string(), "--frames", (dir.path() / "file" / "out").string()});
    EXPECT_EQ(r.code, 1);
    // Nothing on standard output shows that no result was reported before the folder failed.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot make the frames folder"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// A saved frame shows that frame alone: which other frames were saved before it changes nothing, so frames of
// two runs compare byte for byte.
TEST(ReplayCommandTest, AFrameIsTheSameWhicheverOtherFramesAreSaved)
{
    testing_support::TempDir dir;
    const std::string level = std::string(QUARRAPIN_SOURCE_DIR) + "/assets/levels/20.json";
    const std::string taps = std::string(QUARRAPIN_SOURCE_DIR) + "/assets/levels/replays/20.json";
    for (const char* every : {"10", "30"})
    {
        // Each run saves into a folder named after its interval, so the two sets stay apart while
        // their file names can be matched.
        Result r = Replay({level, taps, "--frames", (dir.path() / every).string(), "--every", every});
        ASSERT_EQ(r.err, "") << every;
    }
    int compared = 0;
    // Walks the sparser set, because each multiple of 30 is also a multiple of 10. Walking the
    // other folder would ask for frames, such as 10 and 20, that the sparser run does not save.
    for (const auto& entry : fs::directory_iterator(dir.path() / "30"))
    {
        const fs::path other = dir.path() / "10" / entry.path().filename();
        ASSERT_TRUE(fs::exists(other)) << other;
        EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(other)) << entry.path().filename();
        ++compared;
    }
    // Guards against a loop that compared little or nothing and so proved nothing.
    EXPECT_GE(compared, 4) << "the play was too short to compare frames";
}

// With no temporary folder to play in, a tool stops with a reason instead of falling back to the player's own
// data dir, which stays byte for byte as it was.
TEST(ReplayCommandTest, ToolsWithoutATemporaryFolderLeaveThePlayersStoreAlone)
{
    testing_support::TempDir player;
    const fs::path store = player.path() / "quarrapin.db";
    {
        // The block ends the store's life here, so its bytes are read below only after this handle
        // is gone.
        auto kv = engine::KeyValueStore::Open(store);
        kv->SetInt("Diamonds", 4);
        kv->SetInt("canPlayLevel", 7);
        kv->SetInt("star_at_level_1", 1);
    }
    const std::string before = ReadBytes(store);
    // Names are sorted because a directory is listed in no fixed order, and two listings have to
    // compare equal.
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(player.path()))
        {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    // Comparing names as well as bytes catches a file added beside the store, which the store's
    // own bytes would not show.
    const std::vector<std::string> filesBefore = listing();

    testing_support::TempDir scratch;
    Write(scratch.path() / "taps.json", R"({"taps":[[0,4],[105,109]]})");
    // TMPDIR will point at this regular file, so no folder can be made inside it.
    Write(scratch.path() / "not-a-folder", "x");
    // From here the environment names the player's folder as the data dir, so a tool that fell
    // back to it would reach the store above. Both overrides are declared after the two folders
    // and are therefore undone before those are removed.
    EnvOverride data("QUARRAPIN_DATA_DIR", player.path().string());
    EnvOverride tmp("TMPDIR", (scratch.path() / "not-a-folder").string());

    struct Tool
    {
        const char* name;
        std::function<int(std::ostream&, std::ostream&)> run;
    };
    // The arguments are ones the tools should accept, a shipped level and a well-formed tap file,
    // so that the temporary folder is what stops them. Status 1, not 2, confirms that the
    // arguments were not the complaint.
    const Tool tools[] = {
        {"verify", [](std::ostream& out, std::ostream& err) { return RunVerify({"1"}, out, err); }},
        {"replay",
         [&](std::ostream& out, std::ostream& err) {
             return RunReplay(std::vector<std::string>{LEVEL_1, (scratch.path() / "taps.json").string()}, out, err);
         }},
        {"solve", [](std::ostream& out, std::ostream& err) { return RunSolve({"1"}, out, err); }},
        {"levels", [](std::ostream& out, std::ostream& err) { return RunLevels({"1"}, out, err); }},
    };
    for (const Tool& t : tools)
    {
        testing_support::LogCapture log;
        std::ostringstream out, err;
        EXPECT_EQ(t.run(out, err), 1) << t.name;
        EXPECT_EQ(out.str(), "") << t.name;
        EXPECT_NE(err.str().find("no temporary data dir"), std::string::npos) << t.name << ": " << err.str();
    }
    {
        testing_support::LogCapture log;
        ScreenshotOptions options;
        options.scene = "GamePlay";
        options.out = scratch.path() / "shot.png";
        // This command takes no streams, so the check is its status and the absence of a picture.
        EXPECT_EQ(RunScreenshot(options), 1);
        EXPECT_FALSE(fs::exists(options.out));
    }
    // Checked once, after all the tools have run: a change made by one of them would still show
    // here.
    EXPECT_EQ(ReadBytes(store), before);
    EXPECT_EQ(listing(), filesBefore);
}

} // namespace
