// The level designer's solver on small levels: the fewest taps that win,
// each tap's window as playing every frame finds it, the same answer
// whether the search runs at once or in slices of plays or of frames, and
// no win where nothing reaches the treasure.
#include "app/level_solver.h"
#include "app/solver_trial.h"
#include "app/tap_window_scan.h"
#include "tests/support/log_capture.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using testing_support::FixtureLevel;

PlayableLevel Open()
{
    FixtureLevel level;
    level.Floor(-3.6f, 3.6f).Door(-2.16f).Treasure(1.44f);
    return {0, level.data};
}

// One spike on the floor between the door and the treasure.
PlayableLevel OneSpike()
{
    FixtureLevel level;
    level.Floor(-3.6f, 4.32f).Door(-2.16f).Add("Traps/Spike", 0.0f, FixtureLevel::ON_FLOOR_Y).Treasure(2.88f);
    return {0, level.data};
}

void Solve(LevelSolver& solver, int slice)
{
    for (int i = 0; i < 100000 && !solver.Advance(slice); ++i)
    {
    }
    ASSERT_TRUE(solver.done());
}

TEST(LevelSolverTest, FindsTheFewestTapsAndEachTapWinsAcrossItsWindow)
{
    testing_support::LogCapture log;
    const std::pair<const char*, PlayableLevel> cases[] = {{"open floor", Open()}, {"one spike", OneSpike()}};
    size_t expectedTaps = 1;
    for (const auto& [name, level] : cases)
    {
        SCOPED_TRACE(name);
        LevelSolver solver(level);
        Solve(solver, 1000);
        ASSERT_TRUE(solver.won()) << solver.failure();
        EXPECT_EQ(solver.replay().taps.size(), expectedTaps++);
        EXPECT_EQ(level.Play(solver.replay()).result, ReplayOutcome::Result::WON);
        ASSERT_EQ(solver.windows().size(), solver.replay().taps.size());
        for (const TapWindow& w : solver.windows())
        {
            ASSERT_TRUE(w.own()) << "tap " << w.tap;
            EXPECT_EQ(w.frame, solver.replay().taps[w.tap].down);
            EXPECT_FALSE(w.broken()) << w.Text();
        }
    }
}

TEST(LevelSolverTest, SlicesOfOnePlayGiveTheSameAnswer)
{
    testing_support::LogCapture log;
    LevelSolver whole(OneSpike());
    Solve(whole, 100000);
    LevelSolver sliced(OneSpike());
    EXPECT_FALSE(sliced.Advance(1));
    Solve(sliced, 1);
    ASSERT_TRUE(whole.won() && sliced.won());
    EXPECT_EQ(sliced.replay().taps, whole.replay().taps);
    EXPECT_EQ(sliced.plays(), whole.plays());
    ASSERT_EQ(sliced.windows().size(), whole.windows().size());
    for (size_t i = 0; i < whole.windows().size(); ++i)
    {
        EXPECT_EQ(sliced.windows()[i].pieces, whole.windows()[i].pieces);
    }
}

// The door boxed in by bricks, the treasure walled in as well: nothing a
// tap does reaches it.
PlayableLevel Boxed()
{
    FixtureLevel level;
    level.Floor(-3.6f, 3.6f).Door(-2.16f).Treasure(2.16f);
    level.Wall(-2.88f, -2.52f, -1.08f).Wall(-1.44f, -2.52f, -1.08f).Add("Bricks/Level1/Wall", -2.16f, -1.08f);
    level.Wall(1.44f, -2.52f, -1.08f).Wall(2.88f, -2.52f, -1.08f).Add("Bricks/Level1/Wall", 2.16f, -1.08f);
    return {0, level.data};
}

TEST(LevelSolverTest, SlicesOfAFewFramesGiveTheSameAnswerAsWholePlays)
{
    testing_support::LogCapture log;
    LevelSolver::Settings settings;
    settings.windows = false;
    LevelSolver whole(OneSpike(), settings);
    Solve(whole, 100000);
    LevelSolver sliced(OneSpike(), settings);
    long slices = 0;
    while (!sliced.AdvanceFrames(37) && slices < 1000000)
    {
        ++slices;
    }
    ASSERT_TRUE(whole.won() && sliced.won()) << sliced.failure();
    EXPECT_EQ(sliced.replay().taps, whole.replay().taps);
    EXPECT_EQ(sliced.plays(), whole.plays());
    // A play took several slices: the search went on inside plays.
    EXPECT_GT(slices, sliced.plays());
    EXPECT_TRUE(sliced.windows().empty());
}

TEST(LevelSolverTest, ATreasureNothingReachesHasNoWin)
{
    testing_support::LogCapture log;
    // (Every jump in the box plays a little otherwise, so the search would go
    // on to its twelve taps; two show the answer.)
    LevelSolver::Settings settings;
    settings.maxTaps = 2;
    LevelSolver solver(Boxed(), settings);
    Solve(solver, 1000);
    EXPECT_FALSE(solver.won());
    EXPECT_EQ(solver.failure(), "not won with 2 taps");
    EXPECT_TRUE(solver.windows().empty());
}

// The scan skips frames in which a tap would not jump; playing every frame
// must find the same pieces, for the start tap (never skipped) and the jump.
TEST(TapWindowScanTest, FindsWhatPlayingEveryFrameFinds)
{
    testing_support::LogCapture log;
    const PlayableLevel level = OneSpike();
    LevelSolver solver(level);
    Solve(solver, 100000);
    ASSERT_TRUE(solver.won()) << solver.failure();
    const Replay winning = solver.replay();
    ASSERT_EQ(winning.taps.size(), 2u);

    TapWindowScan scan(level, winning);
    while (!scan.Advance(1000))
    {
    }
    long scanned = 0;
    for (size_t tap = 0; tap < winning.taps.size(); ++tap)
    {
        const TapWindow& w = scan.windows()[tap];
        scanned += w.last - w.first + 1;
        std::vector<std::pair<long, long>> played;
        for (long f = w.first; f <= w.last; ++f)
        {
            Replay moved = winning;
            moved.taps[tap] = {f, f + (winning.taps[tap].up - winning.taps[tap].down)};
            if (level.Play(moved).result != ReplayOutcome::Result::WON)
            {
                continue;
            }
            if (!played.empty() && played.back().second == f - 1)
            {
                played.back().second = f;
            }
            else
            {
                played.emplace_back(f, f);
            }
        }
        EXPECT_EQ(w.pieces, played) << "tap " << tap << ": " << w.Text();
    }
    // The frames before the door lets the character out need no play of their own.
    EXPECT_LT(scan.plays(), scanned);
}

// The search heads for the next waypoint until it is passed, in order: one
// the play never comes near holds back every waypoint after it.
TEST(SolverTrialTest, WaypointsArePassedInTheirOrder)
{
    testing_support::LogCapture log;
    const PlayableLevel level = OneSpike(); // with only the start tap the character runs into the spike at x 0
    Replay start;
    start.taps.push_back({0, 4});
    const engine::Vec2 onTheWay{-1.0f, FixtureLevel::ON_FLOOR_Y};
    const engine::Vec2 overTheSpike{0.0f, 2.5f};

    SolverTrial none = SolverTrial::Run(level, start, 2000);
    EXPECT_EQ(none.passed, 0u);
    SolverTrial inOrder = SolverTrial::Run(level, start, 2000, {onTheWay, overTheSpike});
    EXPECT_EQ(inOrder.passed, 1u);
    // Its nearness is to the waypoint it did not reach, not to the treasure.
    EXPECT_NEAR(inOrder.closest, 2.5f - FixtureLevel::ON_FLOOR_Y, 0.4f);
    EXPECT_GT(inOrder.closest, none.closest);
    EXPECT_GT(inOrder.Score(), none.Score());
    SolverTrial outOfOrder = SolverTrial::Run(level, start, 2000, {overTheSpike, onTheWay});
    EXPECT_EQ(outOfOrder.passed, 0u);
}

} // namespace
