// A dialog pops open: its panel grows to its size and the dialog fades in,
// every time it is shown.
#include "game/ui/dialog_animation.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/dialog.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

namespace
{

// Builds a dialog object with a panel child, hands the panel and a CanvasGroup to a
// DialogAnimation, then steps frames and reads the scale and alpha it writes. Activating the
// object starts the opening, while a close goes through CloseAnimated, which hides the dialog only
// once its time has run. The first test opens twice because the second opening starts from the
// values the first one left behind.
TEST(DialogAnimationTest, EveryOpeningGrowsThePanelAndFadesTheDialogIn)
{
    testing_support::AppHarness h;
    engine::Runtime& rt = h.runtime();
    engine::GameObject& dialog = rt.CreateObject("Dialog");
    engine::GameObject& panel = rt.CreateObject("Panel", &dialog);
    auto& fade = dialog.AddComponent<engine::CanvasGroup>();
    auto& pop = dialog.AddComponent<game::DialogAnimation>();
    pop.panel = &panel;
    pop.fade = &fade;
    pop.seconds = 0.2f;
    dialog.SetActive(false);

    for (int opening = 0; opening < 2; ++opening)
    {
        dialog.SetActive(true);
        // Read before any Step: activation itself has to reset scale and alpha, or the second pass
        // would still see the 1.0 left by the first.
        EXPECT_LT(panel.transform().localScale().x, 0.9f) << "opening " << opening;
        EXPECT_LT(fade.alpha, 0.1f);
        h.Step(3);
        EXPECT_GT(fade.alpha, 0.0f);
        // 0.2 s is 12 frames at 60 a second, so 3 + 20 steps run well past the end.
        h.Step(20);
        EXPECT_FLOAT_EQ(pop.progress(), 1.0f);
        EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(fade.alpha, 1.0f);
        dialog.SetActive(false);
    }
}

TEST(DialogAnimationTest, AnAnimatedCloseShrinksFadesAndLocksTheDialogThenClosesItAndRunsTheFollowUp)
{
    testing_support::AppHarness h;
    engine::Runtime& rt = h.runtime();
    engine::GameObject& object = rt.CreateObject("Dialog");
    engine::GameObject& panel = rt.CreateObject("Panel", &object);
    auto& fade = object.AddComponent<engine::CanvasGroup>();
    auto& dialog = object.AddComponent<game::Dialog>();
    auto& pop = object.AddComponent<game::DialogAnimation>();
    pop.panel = &panel;
    pop.fade = &fade;
    pop.closeSeconds = 0.15f; // 9 frames
    h.Step(20);

    int followUps = 0;
    pop.CloseAnimated([&] {
        ++followUps;
        EXPECT_FALSE(dialog.isOpen()) << "closed before the follow-up runs";
    });
    // Made in the same frame as the first call, so the close is already pending before any step;
    // the first follow-up is kept and this one dropped.
    pop.CloseAnimated([&] { ADD_FAILURE() << "a second close while closing is ignored"; });
    EXPECT_FALSE(fade.interactable()) << "its controls are off while it closes";
    // Four of the nine frames leave the close midway; the eight after it make twelve, past its
    // end.
    h.Step(4);
    EXPECT_TRUE(dialog.isOpen());
    EXPECT_LT(fade.alpha, 1.0f);
    EXPECT_LT(panel.transform().localScale().x, 1.0f);
    h.Step(8);
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_EQ(followUps, 1);

    dialog.Open();
    EXPECT_TRUE(fade.interactable()) << "opened again, it works again";
    EXPECT_FALSE(pop.isClosing());
}

} // namespace
