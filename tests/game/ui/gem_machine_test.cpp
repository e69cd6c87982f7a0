// The gem machine's rule: from four hours before its target it offers one
// gem per full hour gone since it was emptied, all five once the target
// has passed; only the hours, minutes and seconds of the time left count.
#include "game/ui/gem_machine.h"

#include <gtest/gtest.h>

namespace
{
using engine::LocalDateTime;
using game::GemMachine;

const LocalDateTime NOW = *LocalDateTime::FromFields(2026, 3, 14, 12, 0, 0);

struct ReadCase
{
    long long secondsLeft;
    bool ready;
    const char* text;
};

TEST(GemMachineTest, ReadsTheOfferOrTheCountdownFromTheTimeLeft)
{
    const ReadCase cases[] = {
        {5 * 3600, false, "5:00:00"},
        {4 * 3600 + 7 * 60 + 9, false, "4:07:09"},
        {4 * 3600, false, "4:00:00"},
        {4 * 3600 - 1, true, "Get 1"},
        {3 * 3600 + 1, true, "Get 1"},
        {3 * 3600, true, "Get 2"},
        {3 * 3600 - 1, true, "Get 2"},
        {2 * 3600 + 30 * 60, true, "Get 2"},
        {1, true, "Get 4"},
        {0, true, "Get 5"},
        {-1, true, "Get 5"},
        {-90 * 60, true, "Get 5"},
        {-3 * 86400 - 7, true, "Get 5"},
        // More than a day ahead: the day is not counted, only 2 h of the rest.
        {26 * 3600, true, "Get 3"},
        {29 * 3600 + 5 * 60, false, "5:05:00"},
    };
    for (const ReadCase& c : cases)
    {
        GemMachine::Reading r = GemMachine::Read(NOW.AddSeconds(c.secondsLeft), NOW);
        EXPECT_EQ(r.ready, c.ready) << c.secondsLeft;
        EXPECT_EQ(r.Text(), c.text) << c.secondsLeft;
    }
}

TEST(GemMachineTest, TheCountdownToTheFirstGemEndsFourHoursBeforeTheTarget)
{
    EXPECT_EQ(GemMachine::Read(NOW.AddSeconds(4 * 3600 + 30 * 60 + 5), NOW).NextGemText(), "0:30:05");
    EXPECT_EQ(GemMachine::Read(NOW.AddHours(5), NOW).NextGemText(), "1:00:00");
}

TEST(GemMachineTest, TakenGemsUseUpTheirHoursAndAFullMachineStartsAgainFromNow)
{
    LocalDateTime stored = NOW.AddSeconds(2 * 3600 + 30 * 60);
    EXPECT_EQ(GemMachine::NextTarget(2, stored, NOW), NOW.AddSeconds(4 * 3600 + 30 * 60));
    // A target long passed does not carry its lost hours over.
    EXPECT_EQ(GemMachine::NextTarget(5, NOW.AddHours(-30), NOW), NOW.AddHours(5));
}

} // namespace
