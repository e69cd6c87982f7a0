// The character's moves at a wall, in a narrow shaft between two walls:
// a ground jump against a wall, the slide down a wall and the wall jump
// that turns the character around.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "game/player/player_controller.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using engine::Vec2;
using game::PlayerController;
using testing_support::AppHarness;
using testing_support::FixtureLevel;
using testing_support::PlayScene;
using testing_support::StepRecorder;

class WallMovesTest : public ::testing::Test
{
  protected:
    // `shaft`: walls at x = ±1.44 (inner faces at ±1.08), the door between
    // them; otherwise open floor.
    void StartIn(bool shaft)
    {
        FixtureLevel level;
        level.Floor(-5.76f, 5.76f).Door(-0.72f);
        if (shaft)
        {
            level.Wall(1.44f, -2.52f, 3.24f).Wall(-1.44f, -2.52f, 3.24f);
        }
        play.Start(level.data);
        ASSERT_TRUE(play.TapAndWaitForCharacter());
        recorder = &play.RecordSteps();
        ASSERT_TRUE(h.StepUntil([&] { return p().isGround && (p().isTouchWall || !shaft); }, 240));
        h.Step(3);
    }
    PlayerController& p()
    {
        return play.player();
    }
    engine::Animator& anim()
    {
        return *p().anim.get();
    }
    // Taps and runs the frame in which the character takes the tap.
    void TapNow()
    {
        play.Tap();
        h.Step();
    }
    // Steps to the next physics step and gives the change in velocity it made.
    Vec2 NextStepChange()
    {
        for (int i = 0; i < 3; ++i)
        {
            Vec2 before = play.body().velocity();
            size_t n = recorder->samples.size();
            h.Step();
            if (recorder->samples.size() > n)
            {
                return recorder->samples[n].velocity - before;
            }
        }
        ADD_FAILURE() << "no physics step";
        return {};
    }
    // What one physics step adds for a force on the character, with gravity.
    Vec2 Expected(Vec2 force)
    {
        float dt = engine::Time::PHYSICS_STEP;
        float m = play.body().mass();
        return force * (dt / m) + engine::Physics::GRAVITY * (play.body().gravityScale() * dt);
    }
    // Slides down the wall it touches until the slide has settled.
    void SlideDown()
    {
        ASSERT_TRUE(
            h.StepUntil([&] { return p().isTouchWall && !p().isGround && play.body().velocity().y < 0.0f; }, 240));
        h.Step(3);
        ASSERT_TRUE(p().isTouchWall && !p().isGround);
    }

    AppHarness h;
    PlayScene play{h};
    StepRecorder* recorder = nullptr;
};

struct GroundJumpCase
{
    const char* name;
    bool againstWall;
    float PlayerController::*force;
    bool jumpTrigger;
};

void PrintTo(const GroundJumpCase& c, std::ostream* os)
{
    *os << c.name;
}

class GroundJumpTest : public WallMovesTest, public ::testing::WithParamInterface<GroundJumpCase>
{
};

TEST_P(GroundJumpTest, UsesItsForceAndFiresJumpOnlyAwayFromAWall)
{
    const GroundJumpCase& c = GetParam();
    StartIn(c.againstWall);
    ASSERT_EQ(p().isTouchWall, c.againstWall);
    play.audio().ClearCalls();

    TapNow();
    // The trigger is taken by the animator in the same frame: it shows as the "Jump" state.
    bool jumped = anim().IsInState("Jump");
    Vec2 dv = NextStepChange();
    EXPECT_NEAR(dv.y, Expected({0.0f, p().*c.force}).y, 1e-3f);
    EXPECT_TRUE(p().isFacingRight) << "a ground jump never turns";
    EXPECT_EQ(play.audio().Count(engine::HeadlessAudioBackend::Call::Kind::PLAY_ONE_SHOT, p().sfx.get()), 1);
    for (int i = 0; i < 20; ++i)
    {
        jumped = jumped || anim().IsInState("Jump");
        h.Step();
    }
    EXPECT_EQ(jumped, c.jumpTrigger);
}

INSTANTIATE_TEST_SUITE_P(Ground, GroundJumpTest,
                         ::testing::Values(GroundJumpCase{"OpenFloor", false, &PlayerController::jumpForce, true},
                                           GroundJumpCase{"AgainstAWall", true, &PlayerController::wallJumpForce,
                                                          false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlideCase
{
    const char* name;
    bool facingRight;
};

void PrintTo(const SlideCase& c, std::ostream* os)
{
    *os << c.name;
}

class WallSlideTest : public ::testing::TestWithParam<SlideCase>
{
};

// The character comes out of a door high in the shaft, runs to the wall
// it faces and slides down the whole wall, past every seam between bricks.
TEST_P(WallSlideTest, HoldsMinusSlideSpeedAndTheRunTowardsTheWallAllTheWayDown)
{
    const bool right = GetParam().facingRight;
    for (float doorY : {2.5f, 2.3f, 2.1f, 1.9f, 1.2f})
    {
        AppHarness h;
        PlayScene play(h);
        FixtureLevel level;
        level.Floor(-2.16f, 2.16f)
            .Wall(1.44f, -2.52f, 3.24f)
            .Wall(-1.44f, -2.52f, 3.24f)
            .Door(right ? 0.5f : -0.5f, doorY);
        play.Start(level.data);
        PlayerController& p = play.player();
        if (!right)
        {
            p.Flip();
        }
        ASSERT_TRUE(play.TapAndWaitForCharacter());
        int sliding = 0;
        for (int frame = 0; frame < 400 && !p.isGround; ++frame)
        {
            h.Step();
            if (p.isTouchWall && !p.isGround)
            {
                ++sliding;
                ASSERT_EQ(play.body().velocity().y, -p.slideSpeed) << "door at " << doorY << ", frame " << frame;
                ASSERT_EQ(play.body().velocity().x, right ? p.speed : -p.speed);
            }
        }
        EXPECT_TRUE(p.isGround) << "reached the floor from " << doorY;
        EXPECT_GT(sliding, 90) << "a second and a half on the wall at least, from " << doorY;
    }
}

INSTANTIATE_TEST_SUITE_P(Facing, WallSlideTest, ::testing::Values(SlideCase{"Right", true}, SlideCase{"Left", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WallMovesTest, AWallJumpAddsJumpForceTimesTheUnmirroredDirectionAndTurnsTheCharacter)
{
    StartIn(true);
    TapNow();
    SlideDown();
    const Vec2 force = p().wallJumpDirection * p().jumpForce;
    ASSERT_LT(force.x, 0.0f);

    // Off the right wall, facing right: it turns left and the push is (-200, 480).
    TapNow();
    EXPECT_FALSE(p().isFacingRight);
    EXPECT_EQ(p().transform().localScale().x, -1.0f);
    EXPECT_FALSE(anim().GetBool("WallSlide"));
    Vec2 dv = NextStepChange();
    EXPECT_NEAR(dv.x, Expected(force).x, 1e-3f);
    EXPECT_NEAR(dv.y, Expected(force).y, 1e-3f);
    ASSERT_TRUE(h.StepUntil([&] { return p().transform().position().x < -0.5f; }, 120)) << "across the shaft";

    // Off the left wall, facing left: it turns right and the push is the same,
    // still leftwards, so it presses into the wall it leaves instead of
    // throwing the character to the right; the run then takes it away.
    SlideDown();
    TapNow();
    EXPECT_TRUE(p().isFacingRight);
    EXPECT_EQ(p().transform().localScale().x, 1.0f);
    // The wall takes up the push into it (the contact may nudge the foot a little).
    dv = NextStepChange();
    EXPECT_NEAR(dv.y, Expected(force).y, 0.15f);
    EXPECT_LT(dv.x, 0.5f) << "a mirrored push would add " << -Expected(force).x;
    ASSERT_TRUE(h.StepUntil([&] { return p().transform().position().x > 0.5f; }, 120)) << "back across";
}

} // namespace
