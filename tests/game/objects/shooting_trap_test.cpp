// The turret: which way it counts as mirrored, its aim at the character
// below (straight, mirrored, the shorter way, at the worked rate), the
// contact points that block turning (also as ground comes and goes), and its shots.
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "game/objects/bullet_controller.h"
#include "game/objects/shooting_trap.h"
#include "tests/game/objects/mover_world.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace mover_test
{
namespace
{

// Drives a turret head built in code instead of from its template, in a stepped world. Tests place
// the character, choose the game state, step frames, then read the head's z angle, its two contact
// flags or the bullets it has fired. Turret() does not step, so a test can still change fields
// such as speed before the first Step starts the component. Aiming happens in the same Step that
// starts it, provided the game is already PLAYING.
class ShootingTrapTest : public MoverWorld
{
  protected:
    // A turret head as the template builds it, at `at` turned to z.
    game::ShootingTrap& Turret(Vec3 at, float z, float yTurn = 0.0f, float scaleX = 1.0f)
    {
        GameObject& o = rt().CreateObject("Turret");
        o.SetLayer(content::LAYER_TRAP);
        o.transform().SetPosition(at);
        o.transform().SetEulerAngles({0.0f, yTurn, z});
        o.transform().SetLocalScale({scaleX, 1.0f, 1.0f});
        auto point = [&](const char* name, float x, float y) {
            GameObject& p = rt().CreateObject(name, &o);
            p.transform().SetLocalPosition({x, y, 0.0f});
            return &p.transform();
        };
        auto& t = o.AddComponent<game::ShootingTrap>();
        // The muzzle lies on the local x axis, so the line from pivot to muzzle is the barrel's
        // direction. The contact points sit 0.12 to either side of that line, just short of the
        // muzzle.
        t.bulletPosition = point("Muzzle", 0.58f, 0.0f);
        t.leftCheck = point("LeftCheck", 0.56f, -0.12f);
        t.rightCheck = point("RightCheck", 0.56f, 0.12f);
        // A layer mask, not a layer number: the bit at the ground layer's index is set.
        t.whatIsGround = 1u << content::LAYER_GROUND;
        t.touchRadius = 0.05f;
        t.bulletTemplate = {"Bullets/Bullet"};
        return t;
    }
    // Angles read back in the 0 to 360 range, so a goal of -66 shows up as 294.
    static float Z(const game::ShootingTrap& t)
    {
        return t.transform().eulerAngles().z;
    }
};

TEST_F(ShootingTrapTest, FacesRightWhenMirroredByScaleOrByAHalfTurnButNotBoth)
{
    struct Case
    {
        float scaleX;
        float yTurn;
        bool faceRight;
    };
    // No Step is needed here: the facing is already right for a turret that has only been placed.
    // The two mirrorings cancel, as the last case shows.
    for (const Case c :
         {Case{1.0f, 0.0f, false}, Case{-1.0f, 0.0f, true}, Case{1.0f, 180.0f, true}, Case{-1.0f, 180.0f, false}})
    {
        SCOPED_TRACE(testing::Message() << c.scaleX << " " << c.yTurn);
        EXPECT_EQ(Turret({}, 0.0f, c.yTurn, c.scaleX).isFaceRight(), c.faceRight);
    }
}

TEST_F(ShootingTrapTest, StraightBelowItTurnsTowardsMinus66AtTheWorkedRate)
{
    Character({1e-5f, -2.0f, 0.0f});
    SetState(GameState::PLAYING);
    game::ShootingTrap& t = Turret({}, 0.0f);
    t.speed = 1.2f; // x 1/60 s: 2 % of the shorter angle difference per frame
    Step();         // starts, then aims once
    // phi = -90, goal = -90 - (-24) = -66: the shorter way is downwards.
    EXPECT_NEAR(Z(t), 360.0f - 66.0f * 0.02f, 1e-3f);
    Step();
    const float previous = 360.0f - 66.0f * 0.02f;
    // The step shrinks with the remaining difference: the first frame goes from 360 to 358.68, the
    // second covers 2 % of the 64.68 left and ends near 357.39.
    EXPECT_NEAR(Z(t), previous + (294.0f - previous) * 0.02f, 1e-3f);
    // Each frame leaves 98 % of the difference, so after some 600 frames the original 66 degrees
    // are down to less than a thousandth of a degree.
    Step(600);
    EXPECT_NEAR(Z(t), 294.0f, 0.01f) << "settles on the goal";
}

struct AimCase
{
    const char* name;
    // The y values used are all negative, because the turret does not turn for a character above
    // it.
    engine::Vec2 toCharacter; // from the turret's pivot
    float yTurn;
    float scaleX;
};

class ShootingTrapAimTest : public ShootingTrapTest, public ::testing::WithParamInterface<AimCase>
{
};

// Compares directions in world space instead of z angles, so the same check holds for plain and
// mirrored turrets, whose z values mean different directions.
TEST_P(ShootingTrapAimTest, BarrelPointsAtTheCharacterWithoutAnOffset)
{
    const AimCase c = GetParam();
    const Vec3 pivot{1.0f, 2.0f, 0.0f};
    Character(pivot + Vec3{c.toCharacter.x, c.toCharacter.y, 0.0f});
    SetState(GameState::PLAYING);
    game::ShootingTrap& t = Turret(pivot, 300.0f, c.yTurn, c.scaleX);
    t.angleOffset = 0.0f;
    // 60 x 1/60 s gives a fraction of 1, so a single Step closes the whole difference.
    t.speed = 60.0f; // the whole way in one frame
    Step();
    Vec3 barrel = t.bulletPosition->position() - pivot;
    engine::Vec2 got = engine::Vec2{barrel.x, barrel.y}.Normalized();
    engine::Vec2 want = c.toCharacter.Normalized();
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Aims, ShootingTrapAimTest,
                         ::testing::Values(AimCase{"BelowLeft", {-1.0f, -1.0f}, 0.0f, 1.0f},
                                           AimCase{"BelowRight", {1.0f, -1.0f}, 0.0f, 1.0f},
                                           AimCase{"FarLeftLow", {-3.0f, -0.5f}, 0.0f, 1.0f},
                                           AimCase{"MirroredBelowLeft", {-1.0f, -1.0f}, 180.0f, 1.0f},
                                           AimCase{"MirroredBelowRight", {1.0f, -1.0f}, 180.0f, 1.0f},
                                           AimCase{"MirroredFarRightLow", {3.0f, -0.5f}, 180.0f, 1.0f}),
                         [](const ::testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

TEST_F(ShootingTrapTest, KeepsItsAngleWhenTheCharacterIsHigherOrTheGameIsNotPlaying)
{
    game::PlayerController& pc = Character({0.5f, 1.0f, 0.0f});
    game::ShootingTrap& t = Turret({}, 270.0f);
    SetState(GameState::PLAYING);
    Step(10);
    EXPECT_NEAR(Z(t), 270.0f, 1e-4f) << "character above the turret";
    // Now the character is below, so from here on only the game state can hold the angle. Its goal
    // is 225 + 24 = 249, which is why the last check expects a smaller angle.
    pc.transform().SetPosition({-2.0f, -2.0f, 0.0f});
    for (GameState s : {GameState::START, GameState::PAUSE, GameState::GAMEOVER})
    {
        SetState(s);
        Step(10);
        EXPECT_NEAR(Z(t), 270.0f, 1e-4f) << static_cast<int>(s);
    }
    SetState(GameState::PLAYING);
    Step();
    EXPECT_LT(Z(t), 270.0f) << "turns once playing";
}

TEST_F(ShootingTrapTest, ATouchingContactPointBlocksTurningTowardsItsSideOnly)
{
    // Pointing down (z 270), the right contact point is at (0.12, -0.56).
    Brick(0.42f, -0.56f);
    // Almost straight below, so the goal is 270 + 24 = 294. The brick's left face is at 0.42 -
    // 0.36 = 0.06: it covers the right point at x 0.12 but not the left one at -0.12, even with
    // the touch radius of 0.05.
    game::PlayerController& pc = Character({0.001f, -3.0f, 0.0f});
    game::ShootingTrap& t = Turret({}, 270.0f);
    // The contacts are checked before the game is set to PLAYING, while the head still has its
    // placed angle.
    Step();
    ASSERT_TRUE(t.isToucgRight());
    ASSERT_FALSE(t.isTouchLeft());
    SetState(GameState::PLAYING);
    Step(30);
    EXPECT_NEAR(Z(t), 270.0f, 1e-4f) << "the goal 294 is towards larger angles: blocked";
    pc.transform().SetPosition({-2.0f, -2.0f, 0.0f}); // goal 225 + 24 = 249
    Step(30);
    EXPECT_LT(Z(t), 265.0f) << "towards smaller angles it still turns";
}

TEST_F(ShootingTrapTest, ContactPointsFollowGroundThatComesAndGoesWhileTheyAreAskedEveryFrame)
{
    Character({0.001f, -3.0f, 0.0f});
    game::ShootingTrap& t = Turret({}, 270.0f);
    SetState(GameState::PLAYING);
    Step(10);
    const float turning = Z(t);
    EXPECT_GT(turning, 270.0f) << "nothing in the way";
    EXPECT_FALSE(t.isToucgRight());
    // Ground made where the right contact point has been clear for ten frames.
    Vec3 p = t.rightCheck->position();
    // The brick's near face lands 0.16 left of the right contact point. The left point is more
    // than 0.2 away on that side, so it stays clear.
    GameObject& brick = Brick(p.x + 0.2f, p.y);
    Step();
    EXPECT_TRUE(t.isToucgRight());
    // Read only after the contact is reported, so any turning within that same frame does not
    // count against the block.
    const float blocked = Z(t);
    Step(20);
    EXPECT_NEAR(Z(t), blocked, 1e-4f) << "blocked by the new ground";
    brick.SetActive(false);
    Step();
    EXPECT_FALSE(t.isToucgRight());
    Step(5);
    EXPECT_GT(Z(t), blocked + 0.1f) << "turns again once the ground is gone";
}

TEST_F(ShootingTrapTest, ContactPointsIgnoreTheTurretsOwnColliders)
{
    game::ShootingTrap& t = Turret({}, 270.0f);
    // On the ground layer the turret's own box matches the mask, so the layer alone cannot rule it
    // out. The box reaches 1 unit from the pivot and both contact points are under 0.6 away, well
    // inside it.
    t.gameObject().SetLayer(content::LAYER_GROUND);
    engine::BoxCollider::Def box;
    box.size = {2.0f, 2.0f};
    box.isTrigger = true;
    t.gameObject().AddComponent<engine::BoxCollider>(box);
    Step();
    EXPECT_FALSE(t.isTouchLeft());
    EXPECT_FALSE(t.isToucgRight());
    // Another object on the ground layer does block.
    GameObject& other = rt().CreateObject("Other");
    other.SetLayer(content::LAYER_GROUND);
    // The same box, trigger flag included, at the same place: only the owner differs, so the first
    // result comes from ownership and not from the box being a trigger.
    other.AddComponent<engine::BoxCollider>(box);
    Step();
    EXPECT_TRUE(t.isTouchLeft());
    EXPECT_TRUE(t.isToucgRight());
}

TEST_F(ShootingTrapTest, EachShotTakesTheNextBulletOfItsPoolToTheMuzzle)
{
    game::ShootingTrap& t = Turret({2.0f, 1.0f, 0.0f}, 300.0f);
    Step(); // starts: the pool of three is made
    EXPECT_EQ(rt().FindAll<game::BulletController>().size(), 0u) << "made inactive";
    std::vector<game::BulletController*> shots;
    // No Step runs between shots, so every bullet fired is still active when the next one is
    // requested. The active count goes 1, 2, 3, 3.
    for (int i = 0; i < 4; ++i)
    {
        t.AnimationEvent();
        std::vector<game::BulletController*> flying = rt().FindAll<game::BulletController>();
        EXPECT_EQ(flying.size(), static_cast<size_t>(std::min(i + 1, 3)));
        for (game::BulletController* b : flying)
        {
            if (std::find(shots.begin(), shots.end(), b) == shots.end())
            {
                shots.push_back(b);
            }
        }
    }
    ASSERT_EQ(shots.size(), 3u) << "the fourth shot reused a bullet in flight";
    for (game::BulletController* b : shots)
    {
        // No frame has passed since the shots, so the bullets have not flown on and must still be
        // exactly at the muzzle with the head's angle.
        ExpectNear(b->transform().position(), t.bulletPosition->position());
        EXPECT_NEAR(b->transform().eulerAngles().z, 300.0f, 1e-3f);
    }
}

} // namespace
} // namespace mover_test
