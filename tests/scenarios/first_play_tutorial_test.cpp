// The first play of an installation: the press that would start the game
// opens the tutorial on its first page instead, and the game starts when the
// tutorial ends. Later plays start at the first press.
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/store/key_value_store.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/scenes.h"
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
using testing_support::FixtureLevel;
using testing_support::HarnessOptions;
using testing_support::PlayScene;

game::TutorialSteps* Steps(AppHarness& h)
{
    auto all = h.runtime().FindAll<game::TutorialSteps>();
    return all.empty() ? nullptr : all.front();
}

TEST(FirstPlayTutorialTest, TheFirstPressOpensPageOneAndTheGameStartsAtItsEnd)
{
    HarnessOptions fresh;
    fresh.gameplayTutorialSeen = false;
    AppHarness h(fresh);
    PlayScene play(h);
    play.Start(FixtureLevel{}.Floor(-6.0f, 6.0f).Door(-5.0f).Treasure(5.0f).data);
    EXPECT_EQ(h.app().store().GetInt(game::Strings::SHOW_GAME_TUTORIAL, 0), 1)
        << "spent by the first play scene";

    play.Tap();
    h.Step(3);
    ASSERT_EQ(GameManager::GetState(), GameState::TUTORIAL);
    ASSERT_NE(Steps(h), nullptr);
    EXPECT_EQ(Steps(h)->shownState(), "Run") << "the press that opened it is not its first step";
    h.Step(30);
    EXPECT_EQ(Steps(h)->shownState(), "Run");
    EXPECT_FALSE(play.player().gameObject().activeSelf()) << "the door stays shut meanwhile";

    for (const char* next : {"Jump", "WallJump"})
    {
        play.Tap();
        h.Step(10);
        EXPECT_EQ(GameManager::GetState(), GameState::TUTORIAL);
        EXPECT_EQ(Steps(h)->shownState(), next);
    }
    play.Tap();
    h.Step(10);
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_EQ(Steps(h), nullptr) << "hidden at its end";
    EXPECT_TRUE(h.StepUntil([&] { return play.player().gameObject().activeSelf(); }, 120)) << "the door opens";

    // The next play scene of the same installation starts at the first press.
    game::Scenes::Reload();
    ASSERT_TRUE(play.StepUntilSceneChange(3));
    h.Step();
    play.Tap();
    h.Step(3);
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_EQ(Steps(h), nullptr);
}

} // namespace
