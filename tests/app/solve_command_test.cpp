// `quarrapin solve FILE.json` on level files: a level that can be won gives
// the taps that win it, ready for `quarrapin replay`; a level whose treasure
// is walled in is no win, told with its reason and status 1, and prints no taps.
#include "app/replay_command.h"
#include "app/solve_command.h"
#include "tests/support/log_capture.h"
#include "tests/support/play_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using testing_support::FixtureLevel;

fs::path Write(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

TEST(SolveCommandTest, AWinnableFileGivesTapsThatWinItAndAWalledInTreasureIsNoWin)
{
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    FixtureLevel open;
    open.Floor(-3.6f, 3.6f).Door(-2.16f).Treasure(2.16f);
    // The treasure walled in on a floor of its own, the door on a ledge far from it: every play falls.
    FixtureLevel walled;
    walled.Floor(-3.6f, -2.16f).Door(-2.88f).Floor(1.44f, 2.88f).Treasure(2.16f);
    walled.Wall(1.44f, -2.52f, -1.8f).Wall(2.88f, -2.52f, -1.8f);
    walled.Add("Bricks/Level1/Wall", 1.44f, -1.08f).Add("Bricks/Level1/Wall", 2.16f, -1.08f);
    walled.Add("Bricks/Level1/Wall", 2.88f, -1.08f);

    const fs::path won = Write(dir.path() / "open.json", open.data.ToJsonString());
    std::ostringstream out, err;
    ASSERT_EQ(RunSolve({won.string()}, out, err), 0) << err.str();
    EXPECT_NE(err.str().find("solve: " + won.string() + " won in "), std::string::npos) << err.str();
    // What it prints is a tap list that wins the file.
    const fs::path taps = Write(dir.path() / "taps.json", out.str());
    std::ostringstream replayOut, replayErr;
    EXPECT_EQ(RunReplay(std::vector<std::string>{won.string(), taps.string()}, replayOut, replayErr), 0)
        << replayErr.str();

    const fs::path boxed = Write(dir.path() / "walled.json", walled.data.ToJsonString());
    std::ostringstream noOut, noErr;
    EXPECT_EQ(RunSolve({boxed.string()}, noOut, noErr), 1);
    EXPECT_EQ(noOut.str(), "");
    EXPECT_EQ(noErr.str().rfind("solve: " + boxed.string() + ": ", 0), 0u) << noErr.str();
    EXPECT_EQ(noErr.str().find(" won in "), std::string::npos) << noErr.str();
    EXPECT_NE(noErr.str().find(" plays)"), std::string::npos) << noErr.str();
}

} // namespace
