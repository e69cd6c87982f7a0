// The shipped replays under one physics step a frame: on a level where every
// object waits for the first tap, the same taps started later play the same
// game, so they win in the same number of frames after the start tap.
#include "app/replay_runner.h"
#include "game/levels/level_data.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

// Guns and blow-guns fire whenever their animation says, started or not.
bool EverythingWaitsForTheFirstTap(const game::LevelData& record)
{
    for (const game::LevelObjectData& o : record.objects)
    {
        if (o.path == "Traps/Gun" || o.path == "Traps/BlowGun")
        {
            return false;
        }
    }
    return true;
}

class ShippedReplayDelayTest : public ::testing::TestWithParam<int>
{
};

TEST_P(ShippedReplayDelayTest, DelayedByOneToElevenFramesItWinsAsManyFramesAfterTheStart)
{
    testing_support::LogCapture log;
    const int n = GetParam();
    std::optional<std::string> text = game::LevelList::Text(n);
    if (!text)
    {
        GTEST_SKIP() << "no built-in level " << n;
    }
    std::optional<game::LevelData> record = game::LevelData::Create(*text);
    ASSERT_TRUE(record);
    if (!EverythingWaitsForTheFirstTap(*record))
    {
        GTEST_SKIP() << "level " << n << " has a gun or a blow-gun";
    }
    std::optional<Replay> replay = ShippedReplay(n);
    ASSERT_TRUE(replay);
    ReplayOutcome base = PlayBuiltInLevel(n, *replay);
    ASSERT_EQ(base.result, ReplayOutcome::Result::WON);
    for (long delay = 1; delay <= 11; ++delay)
    {
        Replay later = *replay;
        for (Replay::Tap& t : later.taps)
        {
            t.down += delay;
            t.up += delay;
        }
        ReplayOutcome o = PlayBuiltInLevel(n, later);
        EXPECT_EQ(o.result, ReplayOutcome::Result::WON) << "delayed by " << delay;
        EXPECT_EQ(o.frames - delay, base.frames) << "delayed by " << delay;
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltInLevels, ShippedReplayDelayTest, ::testing::Range(1, game::LevelManager::maxLevel + 1));

} // namespace
