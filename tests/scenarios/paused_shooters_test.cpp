// The pause protects the character from every shooter: on the shipped gun
// levels a game left paused (the phone put away) shoots no one, bullets in
// flight stand still, and on resume the guns and their bullets go on.
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless/scripted_input.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/objects/bullet_controller.h"
#include "game/player/player_controller.h"
#include "game/state/attributes.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using game::Attributes;
using game::GameManager;
using game::GameState;
using game::PlayerController;
using testing_support::AppHarness;
using testing_support::PlayScene;

std::vector<engine::Vec3> BulletsInFlight(AppHarness& h)
{
    std::vector<engine::Vec3> at;
    for (game::BulletController* b : h.runtime().FindAll<game::BulletController>())
    {
        at.push_back(b->transform().position());
    }
    return at;
}

class PausedShootersTest : public ::testing::TestWithParam<int>
{
  protected:
    AppHarness h;
    PlayScene play{h};
};

// Levels 15 and 19 have a gun, 17 and 20 a blow-gun.
TEST_P(PausedShootersTest, AGameLeftPausedShootsNoOneAndGoesOnAtResume)
{
    game::LevelManager::PlayLevel(GetParam());
    ASSERT_TRUE(play.StepUntilSceneChange(5));
    h.Step();
    ASSERT_TRUE(play.TapAndWaitForCharacter());
    // A moment into the run, the phone goes away.
    h.Step(20);
    ASSERT_EQ(play.player().playerState, PlayerController::State::PLAY);
    engine::ScriptedInput::Of(h.runtime()).FocusLost(play.frame());
    h.Step(2);
    ASSERT_EQ(GameManager::GetState(), GameState::PAUSE);

    const std::vector<engine::Vec3> before = BulletsInFlight(h);
    h.Step(900);
    EXPECT_EQ(BulletsInFlight(h), before) << "no bullet moves, none is fired";
    EXPECT_NE(play.player().playerState, PlayerController::State::DEAD);

    play.ClickHud("Resume");
    ASSERT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_TRUE(h.StepUntil([&] { return BulletsInFlight(h) != before; }, 120)) << "the shooting goes on";
    EXPECT_EQ(Attributes::lives(), 3);
}

INSTANTIATE_TEST_SUITE_P(GunLevels, PausedShootersTest, ::testing::Values(15, 17, 19, 20));

// Paused at "Tap to start" and resumed: the play waits for its first tap
// again, and the gun, which fires from the scene's start, fires on.
TEST(PausedAtTheStartTest, TheGunFiresOnAfterTheResume)
{
    AppHarness h;
    PlayScene play(h);
    game::LevelManager::PlayLevel(15);
    ASSERT_TRUE(play.StepUntilSceneChange(5));
    h.Step();
    ASSERT_EQ(GameManager::GetState(), GameState::START);
    play.ClickHud("PauseButton");
    ASSERT_EQ(GameManager::GetState(), GameState::PAUSE);
    h.Step(60);
    const std::vector<engine::Vec3> before = BulletsInFlight(h);
    play.ClickHud("Resume");
    ASSERT_EQ(GameManager::GetState(), GameState::START);
    EXPECT_TRUE(h.StepUntil([&] { return BulletsInFlight(h) != before; }, 240)) << "while waiting";
    ASSERT_TRUE(play.TapAndWaitForCharacter());
    const std::vector<engine::Vec3> playing = BulletsInFlight(h);
    EXPECT_TRUE(h.StepUntil([&] { return BulletsInFlight(h) != playing; }, 240)) << "and once playing";
}

} // namespace
