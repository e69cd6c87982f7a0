// The character's single tap, its hold on a wall, its pause and the end
// of its death.
#include "game/player/player_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "engine/platform/headless/scripted_input.h"
#include "game/gameplay/game_manager.h"
#include "game/objects/trap.h"
#include "game/state/attributes.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using game::GameManager;
using game::GameState;
using game::PlayerController;
using testing_support::AppHarness;
using testing_support::FixtureLevel;
using testing_support::PlayScene;
using Kind = engine::HeadlessAudioBackend::Call::Kind;

class PlayerControllerTest : public ::testing::Test
{
  protected:
    // Open floor, or a shaft between walls at x = ±1.44.
    void Start(bool shaft = false)
    {
        FixtureLevel level;
        level.Floor(-5.76f, 5.76f).Door(shaft ? -0.72f : -4.32f);
        if (shaft)
        {
            level.Wall(1.44f, -2.52f, 3.24f).Wall(-1.44f, -2.52f, 3.24f);
        }
        play.Start(level.data);
        ASSERT_TRUE(play.TapAndWaitForCharacter());
        ASSERT_TRUE(h.StepUntil([&] { return p().isGround; }, 120));
        h.Step(5);
        play.audio().ClearCalls();
    }
    PlayerController& p()
    {
        return play.player();
    }
    int Jumps()
    {
        return play.audio().Count(Kind::PLAY_ONE_SHOT, p().sfx.get());
    }
    AppHarness h;
    PlayScene play{h};
};

TEST_F(PlayerControllerTest, APressThatBeganOnAControlDoesNotJump)
{
    Start();
    play.Click({4.85f, 3.1f}); // the sound switch
    h.Step(30);
    EXPECT_FALSE(game::Attributes::soundOn()) << "the switch took the press";
    game::Attributes::soundOn(true);
    EXPECT_TRUE(p().isGround);
    EXPECT_LE(play.body().velocity().y, 0.01f);
    EXPECT_EQ(Jumps(), 0);
}

TEST_F(PlayerControllerTest, AHeldTapJumpsOnceAndATapInTheAirWithoutAWallDoesNothing)
{
    Start();
    auto& script = engine::ScriptedInput::Of(h.runtime());
    script.Press(0, {640.0f, 420.0f}, play.frame());
    h.Step(20); // held: up in the air and coming down
    EXPECT_FALSE(p().isGround);
    script.Release(0, play.frame());
    h.Step();
    EXPECT_FALSE(p().isGround);
    const float up = play.body().velocity().y;
    play.Tap();
    h.Step();
    EXPECT_EQ(Jumps(), 1);
    EXPECT_LE(play.body().velocity().y, up) << "no push in the air";
    EXPECT_TRUE(p().isFacingRight);
    ASSERT_TRUE(h.StepUntil([&] { return p().isGround; }, 120));
    h.Step(30);
    EXPECT_EQ(Jumps(), 1) << "landing with the finger lifted does not jump again";
}

// One physics step a frame: a ground jump is the same jump whichever frame
// its tap lands on (a tap one frame later runs the same arc one frame later),
// and it still clears two cells.
TEST(PlayerJumpTest, EveryGroundJumpRisesTheSameWhicheverFrameItsTapLandsOn)
{
    auto rise = [](int wait) {
        AppHarness h;
        PlayScene play(h);
        play.Start(FixtureLevel{}.Floor(-5.76f, 5.76f).Door(-4.32f).data);
        EXPECT_TRUE(play.TapAndWaitForCharacter());
        PlayerController& p = play.player();
        EXPECT_TRUE(h.StepUntil([&] { return p.isGround; }, 120));
        h.Step(5 + wait);
        const float ground = p.transform().position().y;
        play.Tap();
        float top = ground;
        // The whole jump and its landing (the run goes on along the floor).
        for (int i = 0; i < 80; ++i)
        {
            h.Step();
            top = std::max(top, p.transform().position().y);
        }
        EXPECT_TRUE(p.isGround) << "landed after waiting " << wait;
        EXPECT_NEAR(p.transform().position().y, ground, 0.01f);
        return top - ground;
    };
    const float first = rise(0);
    EXPECT_GT(first, 2 * FixtureLevel::CELL) << "two cells cleared";
    EXPECT_LT(first, 3 * FixtureLevel::CELL) << "but not three";
    for (int wait = 1; wait <= 5; ++wait)
    {
        EXPECT_NEAR(rise(wait), first, 0.001f) << "tapped " << wait << " frames later";
    }
}

TEST_F(PlayerControllerTest, OnlyTheFirstTouchOfAFrameIsRead)
{
    Start();
    auto& script = engine::ScriptedInput::Of(h.runtime());
    // Finger 0 jumps and stays down; the character lands with it still held.
    script.Press(0, {640.0f, 420.0f}, play.frame());
    h.Step();
    ASSERT_EQ(Jumps(), 1);
    h.Step(5);
    ASSERT_TRUE(h.StepUntil([&] { return p().isGround; }, 120));
    // A second finger goes down on the ground: it is the last touch, not the first.
    script.Press(1, {300.0f, 420.0f}, play.frame());
    h.Step();
    ASSERT_EQ(engine::Input::touchCount(), 2);
    ASSERT_EQ(engine::Input::GetTouch(1).phase, engine::TouchPhase::BEGAN);
    h.Step(10);
    EXPECT_EQ(Jumps(), 1);
}

// The "Up" parameter is the body's vertical speed as each physics step
// begins: what the last frame left it at.
TEST_F(PlayerControllerTest, TheUpParameterFollowsTheVerticalSpeedEveryPhysicsStep)
{
    Start();
    play.Tap();
    h.Step();
    float lastUp = p().anim->GetFloat(PlayerController::AnimationState::Up);
    int changes = 0;
    for (int i = 0; i < 40; ++i)
    {
        const float vy = play.body().velocity().y;
        h.Step();
        const float up = p().anim->GetFloat(PlayerController::AnimationState::Up);
        EXPECT_FLOAT_EQ(up, vy) << "frame " << i;
        changes += up != lastUp ? 1 : 0;
        lastUp = up;
    }
    EXPECT_GE(changes, 30) << "it rises and falls, step by step";
}

class UnstickTest : public PlayerControllerTest, public ::testing::WithParamInterface<bool>
{
};

// Hanging still on a wall in the air: a small push to the left, whatever the facing.
TEST_P(UnstickTest, HangingStillOnAWallGetsASmallPushToTheLeft)
{
    const bool right = GetParam();
    Start(true);
    if (!right)
    {
        p().Flip();
    }
    engine::Rigidbody& body = play.body();
    body.SetGravityScale(0.0f); // nothing pulls it down: it hangs where it is put
    p().transform().SetPosition({right ? 0.85f : -0.85f, 0.5f, 0.0f});
    body.SetVelocity({0.0f, 0.0f});
    h.Step(2);
    ASSERT_TRUE(p().isTouchWall);
    ASSERT_FALSE(p().isGround);
    EXPECT_EQ(body.velocity().x, -0.02f);
    EXPECT_EQ(body.velocity().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Facing, UnstickTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Right" : "Left"); });

TEST_F(PlayerControllerTest, PausedMidJumpItStandsStillAndGoesOnWithTheVelocityItHad)
{
    Start();
    play.Tap();
    h.Step(8);
    ASSERT_FALSE(p().isGround);
    const engine::Vec2 before = play.body().velocity();
    play.gm().Pause(true);
    EXPECT_EQ(play.body().velocity(), (engine::Vec2{0.0f, 0.0f}));
    EXPECT_TRUE(play.body().isKinematic());
    EXPECT_FALSE(p().anim->enabled());
    const engine::Vec3 at = p().transform().position();
    h.Step(60);
    EXPECT_EQ(p().transform().position(), at);

    play.gm().Pause(false);
    EXPECT_EQ(play.body().velocity(), before);
    EXPECT_FALSE(play.body().isKinematic());
    EXPECT_TRUE(p().anim->enabled());
    h.Step();
    EXPECT_GT(p().transform().position().y, at.y) << "still rising";
}

TEST_F(PlayerControllerTest, RunningOffTheFloorOutOfTheLevelKillsAsASpikeDoes)
{
    // The floor ends at x = -2.52 and nothing is below it.
    FixtureLevel level;
    level.Floor(-5.76f, -2.88f).Door(-4.32f).Treasure(4.32f, 2.0f);
    play.Start(level.data);
    ASSERT_TRUE(play.TapAndWaitForCharacter());
    ASSERT_TRUE(h.StepUntil([&] { return p().playerState == PlayerController::State::DEAD; }, 600));
    EXPECT_LT(p().transform().position().y, -3.6f) << "it died out of sight, below the view";
    ASSERT_TRUE(play.StepUntilSceneChange(300)) << "the death ends the play";
    EXPECT_EQ(game::Attributes::lives(), 2);
}

TEST_F(PlayerControllerTest, OnlyTheEndOfADeathAnimationEndsThePlay)
{
    Start();
    p().OnAnimationEnd("Run");
    EXPECT_TRUE(p().gameObject().activeSelf());
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_EQ(game::Attributes::lives(), 3);

    p().OnAnimationEnd("Burn");
    EXPECT_FALSE(p().gameObject().activeSelf());
    EXPECT_EQ(GameManager::GetState(), GameState::GAMEOVER);
    EXPECT_EQ(game::Attributes::lives(), 2);
    EXPECT_TRUE(h.runtime().scenes().HasPending()) << "the level is replayed";
}

// A trap or a bullet that hits a dying character restarts nothing: its
// death ends the play when the first death's animation ends.
TEST(PlayerDeathTest, ASecondHitWhileDyingRestartsNothing)
{
    auto framesToTheEndOfTheDeath = [](bool hitAgain) {
        AppHarness h;
        PlayScene play(h);
        play.Start(FixtureLevel{}.Floor(-5.76f, 5.76f).Door(-4.32f).data);
        EXPECT_TRUE(play.TapAndWaitForCharacter());
        h.Step(10);
        PlayerController& p = play.player();
        p.Dead(game::Trap::Effect::DEAD);
        int frames = 0;
        for (; frames < 600 && game::Attributes::lives() == 3; ++frames)
        {
            if (hitAgain && frames % 10 == 5)
            {
                p.Dead(game::Trap::Effect::BURN);
                EXPECT_FALSE(p.anim->GetTrigger(PlayerController::AnimationState::Burn));
                EXPECT_EQ(p.playerState, PlayerController::State::DEAD);
            }
            h.Step();
        }
        return frames;
    };
    const int once = framesToTheEndOfTheDeath(false);
    ASSERT_LT(once, 600);
    EXPECT_EQ(framesToTheEndOfTheDeath(true), once);
}

TEST_F(PlayerControllerTest, AtGameOverItStopsOnceOnTheGround)
{
    Start();
    play.gm().SetState(GameState::GAMEOVER);
    EXPECT_EQ(p().playerState, PlayerController::State::GAME_OVER);
    h.Step();
    EXPECT_EQ(p().playerState, PlayerController::State::PAUSE);
    EXPECT_TRUE(play.body().isKinematic());
}

} // namespace
