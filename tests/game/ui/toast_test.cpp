// A toast shows one message at a time and its timer hides it again.
#include "game/ui/toast.h"

#include "content/scenes/ui_parts.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_text.h"
#include "game/ui/toast_timer.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

namespace
{
using testing_support::AppHarness;

// Shows messages on a toast and checks its text, its size and the moment it goes away. MakeToast
// puts together a bare toast with a timer of a chosen length, for the tests of text and timing.
// The layout test takes the toast that content::MakeToast builds under a canvas, since it needs
// real rectangles to measure. Time passes only through h.Step, so a test that never steps never
// meets the timer.
struct ToastParts
{
    game::Toast& toast;
    engine::UiText& text;
    engine::CanvasGroup& fade;
};

ToastParts MakeToast(AppHarness& h, float seconds)
{
    engine::GameObject& o = h.runtime().CreateObject("Toast");
    auto& text = o.AddComponent<engine::UiText>();
    auto& toast = o.AddComponent<game::Toast>();
    toast.message = &text;
    auto& fade = o.AddComponent<engine::CanvasGroup>();
    auto& timer = o.AddComponent<game::ToastTimer>();
    timer.toast = &toast;
    timer.fade = &fade;
    timer.seconds = seconds;
    // Deactivated last, once every reference is wired, so each test starts from a hidden toast and
    // Show has to bring it up.
    o.SetActive(false);
    return {toast, text, fade};
}

TEST(ToastTest, ShowReplacesTheTextAndHideClearsIt)
{
    AppHarness h;
    // The 100 seconds never run down, as this test steps no frame: only Show and Hide change the
    // toast.
    ToastParts t = MakeToast(h, 100.0f);
    t.toast.Show("Not enough gems!");
    EXPECT_TRUE(t.toast.isShown());
    EXPECT_EQ(t.text.text, "Not enough gems!");
    t.toast.Show("Saved");
    EXPECT_TRUE(t.toast.isShown());
    EXPECT_EQ(t.text.text, "Saved");
    t.toast.Hide();
    EXPECT_FALSE(t.toast.isShown());
    EXPECT_EQ(t.text.text, "");
}

TEST(ToastTest, ThePillGrowsWithAMessageOfSeveralLinesAndComesBackForAShortOne)
{
    AppHarness h;
    engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(h.runtime(), "UI", 0);
    game::Toast& toast = content::MakeToast(canvas.gameObject());
    auto& pill = *toast.gameObject().GetComponent<engine::RectTransform>();
    engine::UiText& text = *toast.message.get();
    auto& box = *text.gameObject().GetComponent<engine::RectTransform>();
    toast.Show("Saved");
    // The height for a single line is the measure for both later checks: the long message must
    // exceed it and the short one must return to it.
    const float one = pill.height();
    toast.Show("Not a level: not valid JSON: parse error at line 1, column 1: syntax error while parsing value");
    EXPECT_GT(pill.height(), one);
    // The half unit leaves room for rounding in the layout.
    EXPECT_GE(box.height() + 0.5f, text.preferredSize().y) << "every line inside the pill";
    toast.Show("Saved");
    EXPECT_FLOAT_EQ(pill.height(), one);
}

TEST(ToastTest, TheTimerHidesItAfterItsTimeAndANewMessageStartsTheWaitAgain)
{
    AppHarness h;
    ToastParts t = MakeToast(h, 1.0f); // 60 frames
    t.toast.Show("First");
    h.Step(40);
    EXPECT_TRUE(t.toast.isShown());
    t.toast.Show("Second");
    // Now 90 frames after "First" but only 50 after "Second". A wait that was not restarted would
    // have ended at frame 60; this one has 10 frames left, so it is still up but already fading.
    h.Step(50);
    EXPECT_TRUE(t.toast.isShown()) << "the second message waits its own time";
    EXPECT_EQ(t.text.text, "Second");
    EXPECT_LT(t.fade.alpha, 1.0f) << "fading out near its end";
    // Makes 70 frames since "Second", past its 60.
    h.Step(20);
    EXPECT_FALSE(t.toast.isShown());
    EXPECT_EQ(t.text.text, "");

    t.toast.Show("Third");
    // Two frames let the timer run on the new message, far too early for its fade. An alpha left
    // over from the last fade would show here.
    h.Step(2);
    EXPECT_FLOAT_EQ(t.fade.alpha, 1.0f) << "shown again at full strength";
}

} // namespace
