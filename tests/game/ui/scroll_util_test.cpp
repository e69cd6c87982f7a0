// The back and next buttons of a horizontal strip jump to its ends and show
// only while they can move it.
#include "game/ui/scroll_util.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_builder.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

namespace
{

// Moves a horizontal strip and checks which of its two buttons show and what SetNavButtonState
// logs. Control runs from a position change through the strip's onValueChanged to
// SetNavButtonState, which switches the buttons and writes three lines. Back and Next set the
// position, so they update the buttons by the same path.
TEST(ScrollUtilTest, ButtonsShowWhileTheyCanMoveTheStripAndJumpToItsEnds)
{
    testing_support::AppHarness h;
    engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(h.runtime(), "Canvas");
    // A 400 wide window over 1400 of content hides 1000 units, so position 0.005 is 5 units from
    // the start.
    engine::ScrollView& strip = engine::UiBuilder::CreateScrollView(
        canvas.gameObject(), "Strip", engine::UiLayout::At({}, {400, 200}), {1400, 200}, true, false);
    engine::GameObject& back = h.runtime().CreateObject("Back", &canvas.gameObject());
    engine::GameObject& next = h.runtime().CreateObject("Next", &canvas.gameObject());
    auto& util = canvas.gameObject().AddComponent<game::ScrollUtil>();
    util.backButton = &back;
    util.nextButton = &next;
    util.scroll = &strip;
    strip.onValueChanged.push_back([&](engine::Vec2) { util.SetNavButtonState(); });
    h.Step();

    struct Case
    {
        float position;
        bool back;
        bool next;
        // The expected second and third log lines; "True" goes with a hidden back or next button
        // respectively.
        const char* belowStart;
        const char* pastEnd;
    };
    // 0.005 is not quite the start, yet back is already hidden: a small margin counts as being
    // there.
    const Case cases[] = {{0.005f, false, true, "True", "False"},
                          {0.5f, true, true, "False", "False"},
                          {1.0f, true, false, "False", "True"}};
    for (const Case& c : cases)
    {
        // Emptied for each case, so exactly three lines prove that one move led to one call.
        h.log().Clear();
        strip.SetHorizontalNormalizedPosition(c.position);
        EXPECT_EQ(back.activeSelf(), c.back) << c.position;
        EXPECT_EQ(next.activeSelf(), c.next) << c.position;
        ASSERT_EQ(h.log().lines().size(), 3u) << h.log().Dump();
        EXPECT_NEAR(std::stof(h.log().lines()[0].text), c.position, 1e-4f);
        EXPECT_EQ(h.log().lines()[1].text, c.belowStart);
        EXPECT_EQ(h.log().lines()[2].text, c.pastEnd);
    }

    // The last case left the strip at 1.0, so this is a jump across its whole length, and the
    // buttons are right without a Step in between.
    util.Back();
    EXPECT_FLOAT_EQ(strip.horizontalNormalizedPosition(), 0.0f);
    EXPECT_FALSE(back.activeSelf());
    EXPECT_TRUE(next.activeSelf());
    util.Next();
    EXPECT_FLOAT_EQ(strip.horizontalNormalizedPosition(), 1.0f);
    EXPECT_TRUE(back.activeSelf());
    EXPECT_FALSE(next.activeSelf());
}

} // namespace
