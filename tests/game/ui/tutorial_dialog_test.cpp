// The first-play tutorial: each press shows the next page (run, jump, wall
// jump); the game starts only when its animation calls Finish.
#include "game/ui/tutorial_dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/store/key_value_store.h"
#include "game/gameplay/game_manager.h"
#include "game/player/player_controller.h"
#include "game/state/strings.h"
#include "game/ui/tutorial_steps.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

namespace
{
using game::GameManager;
using game::GameState;
using testing_support::AppHarness;
using testing_support::PlayScene;

// Puts a small level into the tutorial state and follows the overlay until play begins. The first
// test goes through the pages with taps, while the second calls Finish directly and skips them.
// Both force the state with SetState after the level has started, then step so the overlay can
// come up before they look for it. The result is read from GameManager's state and from whether
// the overlay's object is still active.
TEST(TutorialDialogTest, EachPressShowsTheNextStepAndOnlyTheLastOneStartsTheGame)
{
    AppHarness h;
    PlayScene play(h);
    play.Start(testing_support::FixtureLevel{}.Floor(-6.0f, 6.0f).Door(-5.0f).Treasure(5.0f).data);
    play.gm().SetState(GameState::TUTORIAL);
    h.Step(2);
    auto all = h.runtime().FindAll<game::TutorialSteps>();
    // Stops the test here if no overlay is found, because front() on an empty list is undefined.
    ASSERT_EQ(all.size(), 1u);
    game::TutorialSteps& steps = *all.front();
    ASSERT_EQ(steps.pages.size(), 3u);

    // The pages in the order they must appear. The loop checks a page before it taps, so the tap
    // after "WallJump" is the one that ends the tutorial.
    const char* expected[] = {"Run", "Jump", "WallJump"};
    for (const char* state : expected)
    {
        h.Step(20); // the overlay waits for a press
        EXPECT_EQ(GameManager::GetState(), GameState::TUTORIAL) << state;
        EXPECT_EQ(steps.shownState(), state);
        // Goes through all three pages, so a page left showing beside the current one fails as
        // well.
        for (const auto& page : steps.pages)
        {
            EXPECT_EQ(page.page->activeSelf(), page.state == state) << "page " << page.state << " at " << state;
        }
        play.Tap();
        h.Step(3);
    }
    h.Step(10);
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_FALSE(steps.gameObject().activeSelf()) << "the overlay hides when it finishes";
    // The state turns to PLAYING first and the character appears later, so this waits up to 120
    // frames instead of checking at once.
    EXPECT_TRUE(h.StepUntil([&] { return play.player().gameObject().activeSelf(); }, 120)) << "the door opens";
}

TEST(TutorialDialogTest, FinishHidesTheOverlayAndStartsTheGame)
{
    AppHarness h;
    PlayScene play(h);
    play.Start(testing_support::FixtureLevel{}.Floor(-6.0f, 6.0f).Door(-5.0f).Treasure(5.0f).data);
    play.gm().SetState(GameState::TUTORIAL);
    h.Step();
    game::TutorialDialog& tutorial = *h.runtime().FindAll<game::TutorialDialog>().front();
    // The method is looked up by a string, so the compiler does not notice a changed name; this
    // check does.
    EXPECT_TRUE(tutorial.Call("Finish")) << "the name its animation calls";
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_FALSE(tutorial.gameObject().activeSelf());
}

} // namespace
