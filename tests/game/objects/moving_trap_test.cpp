// The walking trap of the editor ("Traps/Walker"), placed from level
// records: its mirrored start, its patrol ends, the probe ray, free walking,
// and what goes on while the game is paused.
#include "engine/anim/animator.h"
#include "engine/core/template_registry.h"
#include "game/objects/moving_trap.h"
#include "tests/game/objects/mover_world.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mover_test
{
namespace
{

// Centre height of a walker standing on a floor whose top is at y = 0.
constexpr float STAND_Y = 0.37f;
// 54 x 1/60 world units a second.
constexpr float WALK_SPEED = 0.9f;

class MovingTrapTest : public MoverWorld
{
  protected:
    game::MovingTrap& Walker(float x, float distance, bool mirrored = false)
    {
        return PlaceOne<game::MovingTrap>(Entry("Traps/Walker", {x, STAND_Y, 0.0f}, {distance, 0.0f, 0.0f}, 0,
                                                {0.0f, mirrored ? 180.0f : 0.0f, 0.0f}));
    }
    // A column of two bricks whose face towards the walker is at x = face.
    void WallFacing(float face, bool onTheRight = true)
    {
        float x = onTheRight ? face + 0.36f : face - 0.36f;
        Brick(x, 0.36f);
        Brick(x, 1.08f);
    }
    static float X(const game::MovingTrap& w)
    {
        return w.transform().position().x;
    }
    // Steps until the walker's direction changes; the frames it took, or -1.
    int StepUntilReversed(game::MovingTrap& w, int maxFrames)
    {
        const int before = w.isFaceRight;
        for (int i = 1; i <= maxFrames; ++i)
        {
            Step();
            if (w.isFaceRight != before)
            {
                return i;
            }
        }
        return -1;
    }
};

TEST_F(MovingTrapTest, MirroredPlacementStartsFacingLeftAndPatrolsToTheLeftOfItsPlace)
{
    Floor(-6.0f, 6.0f);
    game::MovingTrap& w = Walker(1.0f, 3.0f, true);

    EXPECT_EQ(w.isFaceRight, -1);
    EXPECT_FLOAT_EQ(w.transform().localScale().x, -1.0f) << "the picture is mirrored by the scale";
    ExpectNear(w.transform().eulerAngles(), {0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(w.patrolDistance(), -3.0f);
    EXPECT_FLOAT_EQ(w.patrolStart(), -2.0f);
    EXPECT_FLOAT_EQ(w.patrolEnd(), 1.0f);
    EXPECT_FALSE(w.turning());

    SetState(GameState::PLAYING);
    Step(30);
    EXPECT_LT(X(w), 1.0f - 0.3f) << "walks left";
    EXPECT_NEAR(w.rb->velocity().x, -WALK_SPEED, 0.1f);

    // It walks past x - 3, turns there and comes back to the right.
    ASSERT_GT(StepUntilReversed(w, 400), 0);
    EXPECT_EQ(w.isFaceRight, 1);
    EXPECT_LT(X(w), -2.0f);
    EXPECT_GT(X(w), -2.6f) << "the turn takes a moment, not a long walk";
    EXPECT_FLOAT_EQ(w.transform().localScale().x, 1.0f);
    // And turns again past its placed x.
    ASSERT_GT(StepUntilReversed(w, 400), 0);
    EXPECT_GT(X(w), 1.0f);
    EXPECT_EQ(w.isFaceRight, -1);
}

TEST_F(MovingTrapTest, PatrolEndStopsTheBodyAndTheTurnAnimationReversesIt)
{
    Floor(-6.0f, 6.0f);
    game::MovingTrap& w = Walker(0.0f, 1.5f);
    EXPECT_FLOAT_EQ(w.patrolStart(), 0.0f);
    EXPECT_FLOAT_EQ(w.patrolEnd(), 1.5f);
    SetState(GameState::PLAYING);

    int frames = 0;
    while (!w.turning() && frames < 300)
    {
        Step();
        ++frames;
    }
    ASSERT_TRUE(w.turning());
    EXPECT_GT(X(w), 1.5f) << "the turn starts once the trap is past its end";
    EXPECT_LT(X(w), 1.5f + 0.03f);
    EXPECT_EQ(w.rb->velocity().x, 0.0f) << "Turn stops the body";
    EXPECT_TRUE(w.animator->GetBool("Flip"));
    EXPECT_EQ(w.isFaceRight, 1) << "not reversed until the turn animation ends";

    Step(); // the turn animation starts: Move walks on the old way meanwhile
    EXPECT_TRUE(w.animator->IsInState("Turn"));
    EXPECT_GT(w.rb->velocity().x, 0.0f);

    const int reversedAfter = StepUntilReversed(w, 120);
    ASSERT_GT(reversedAfter, 0);
    EXPECT_NEAR(reversedAfter, 24, 2) << "four turn frames at 10 a second";
    EXPECT_FALSE(w.turning());
    EXPECT_FALSE(w.animator->GetBool("Flip"));
    EXPECT_FLOAT_EQ(w.transform().localScale().x, -1.0f);
    Step(2);
    EXPECT_TRUE(w.animator->IsInState("Walk"));
    EXPECT_LT(w.rb->velocity().x, 0.0f);
}

struct RayCase
{
    float wallAhead; // from the trap's centre to the wall's face
    bool turnsAtOnce;
};

class MovingTrapRayTest : public MovingTrapTest, public ::testing::WithParamInterface<RayCase>
{
};

TEST_P(MovingTrapRayTest, TurnsAtAWallOnlyOnceItIsWithinOneUnit)
{
    const RayCase c = GetParam();
    Floor(-3.0f, 4.0f);
    WallFacing(c.wallAhead);
    game::MovingTrap& w = Walker(0.0f, 10.0f);
    // The probe runs in every state: before the game starts, a wall 0.8
    // ahead has already turned the trap.
    Step();
    EXPECT_EQ(w.turning(), c.turnsAtOnce);
    if (c.turnsAtOnce)
    {
        return;
    }
    SetState(GameState::PLAYING);
    int frames = 0;
    while (!w.turning() && frames < 300)
    {
        Step();
        ++frames;
    }
    ASSERT_TRUE(w.turning());
    const float gap = c.wallAhead - X(w);
    EXPECT_LE(gap, 1.0f);
    EXPECT_GT(gap, 1.0f - 0.03f) << "it walked until the wall came within one unit";
}

INSTANTIATE_TEST_SUITE_P(WallAhead, MovingTrapRayTest, ::testing::Values(RayCase{0.8f, true}, RayCase{1.2f, false}));

TEST_F(MovingTrapTest, AWallKeepsStoppingTheTrapUntilTheTurnEnds)
{
    Floor(-3.0f, 4.0f);
    WallFacing(0.8f);
    game::MovingTrap& w = Walker(0.0f, 10.0f);
    SetState(GameState::PLAYING);
    const float x0 = X(w);
    const int reversedAfter = StepUntilReversed(w, 120);
    ASSERT_GT(reversedAfter, 0);
    EXPECT_NEAR(X(w), x0, 0.01f) << "the ray hits every frame, so Turn cancels each Move";
    Step(30);
    EXPECT_LT(X(w), x0 - 0.2f) << "walks away from the wall";
}

TEST_F(MovingTrapTest, FreeMoveIgnoresThePatrolEndsAndTurnsOnlyAtObstacles)
{
    Floor(-3.0f, 5.0f);
    WallFacing(3.0f);
    game::MovingTrap& w = Walker(0.0f, 0.5f);
    w.freeMove = true;
    SetState(GameState::PLAYING);
    const int reversedAfter = StepUntilReversed(w, 600);
    ASSERT_GT(reversedAfter, 0);
    EXPECT_GT(X(w), 1.9f) << "walked far past its patrol end of 0.5";
    EXPECT_LE(3.0f - X(w), 1.0f);
}

TEST_F(MovingTrapTest, ZeroPatrolDistanceTurnsEachTimeItPassesItsStart)
{
    Floor(-3.0f, 3.0f);
    game::MovingTrap& w = Walker(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(w.patrolStart(), w.patrolEnd());
    SetState(GameState::PLAYING);
    int reversals = 0;
    float lo = 0.0f;
    float hi = 0.0f;
    for (int i = 0; i < 600; ++i)
    {
        const int before = w.isFaceRight;
        Step();
        reversals += w.isFaceRight != before ? 1 : 0;
        lo = std::min(lo, X(w));
        hi = std::max(hi, X(w));
    }
    EXPECT_GE(reversals, 8) << "10 seconds of turning to and fro";
    EXPECT_GT(lo, -0.5f);
    EXPECT_LT(hi, 0.5f) << "it never strays further than one turn's overshoot";
}

TEST_F(MovingTrapTest, WhilePausedTheWalkIsNotRenewedButARayHitStillTurnsIt)
{
    Floor(-3.0f, 5.0f);
    game::MovingTrap& w = Walker(0.0f, 10.0f);
    SetState(GameState::PLAYING);
    Step(20);
    ASSERT_NEAR(w.rb->velocity().x, WALK_SPEED, 0.1f);
    for (const auto& item : gm->items)
    {
        EXPECT_NE(item.get(), &w) << "walking traps do not register with the game manager";
    }

    gm->Pause(true);
    Step(40);
    EXPECT_LT(std::fabs(w.rb->velocity().x), 0.05f) << "friction has stopped the body; nothing renews the walk";
    const float x = X(w);

    // A wall appears within reach while paused: the trap turns, and the turn completes.
    WallFacing(x + 0.7f);
    Step();
    EXPECT_TRUE(w.turning());
    EXPECT_TRUE(w.animator->enabled()) << "pausing leaves the walker's animation running";
    const int reversedAfter = StepUntilReversed(w, 120);
    ASSERT_GT(reversedAfter, 0);
    EXPECT_EQ(game::GameManager::GetState(), GameState::PAUSE);
    EXPECT_NEAR(X(w), x, 0.02f) << "it turned where it stood";

    gm->Pause(false);
    Step(20);
    EXPECT_NEAR(w.rb->velocity().x, -WALK_SPEED, 0.1f) << "walks the new way once the game resumes";
}

// A kind of walking trap that is not the walking trap itself.
class DerivedWalker : public game::MovingTrap
{
};

TEST_F(MovingTrapTest, OnlyTheExactClassTakesThePatrolDistanceFromTheRecord)
{
    rt().templates().Register("Test/DerivedWalker", [](engine::GameObject& root) {
        // Configured as a walker's template must be (a body, an animator): only its class differs.
        auto& walker = root.AddComponent<DerivedWalker>();
        walker.path = "Test/DerivedWalker";
        walker.rb = &root.AddComponent<engine::Rigidbody>();
        walker.animator = &root.AddComponent<engine::Animator>();
    });
    auto& derived = PlaceOne<game::MovingTrap>(Entry("Test/DerivedWalker", {2.0f, 1.0f, 0.0f}, {3.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(derived.patrolDistance(), 0.0f);
    EXPECT_FLOAT_EQ(derived.patrolStart(), 2.0f);
    EXPECT_FLOAT_EQ(derived.patrolEnd(), 2.0f);
}

} // namespace
} // namespace mover_test
