// The template-configured mover: straight and circular flights measured
// from its start position, and the walk that turns at the ends of its span
// and when it bumps into the ground layer.
#include "engine/core/layers.h"
#include "engine/physics/circle_collider.h"
#include "game/objects/moving_object.h"
#include "tests/game/objects/mover_world.h"

#include <cmath>

namespace mover_test
{
namespace
{

constexpr float PI = 3.14159265f;

class MovingObjectTest : public MoverWorld
{
  protected:
    // A mover as a template would build it: a dynamic body without gravity,
    // a solid circle, and the target point as a child at `target`.
    game::MovingObject& Mover(Vec3 at, Vec3 start, engine::Vec2 target, bool flying, game::MovingObject::Type mode,
                              float yTurn = 0.0f)
    {
        GameObject& o = rt().CreateObject("Mover");
        o.SetLayer(content::LAYER_TRAP);
        o.transform().SetPosition(at);
        o.transform().SetEulerAngles({0.0f, yTurn, 0.0f});
        engine::Rigidbody::Def def;
        def.gravityScale = 0.0f;
        def.freezeRotation = true;
        auto& rb = o.AddComponent<engine::Rigidbody>(def);
        GameObject& hub = rt().CreateObject("Hub", &o);
        hub.SetLayer(engine::Layers::DEFAULT);
        engine::CircleCollider::Def circle;
        circle.radius = 0.25f;
        circle.friction = 0.0f;
        hub.AddComponent<engine::CircleCollider>(circle);
        GameObject& point = rt().CreateObject("Target", &o);
        point.transform().SetLocalPosition({target.x, target.y, 0.0f});
        auto& m = o.AddComponent<game::MovingObject>();
        m.rb2d = &rb;
        m.target = &point.transform();
        m.startPosition = start;
        m.isFlying = flying;
        m.movingMode = mode;
        Step(); // starts
        return m;
    }
    static Vec3 At(const game::MovingObject& m)
    {
        return m.transform().position();
    }
};

TEST_F(MovingObjectTest, StraightFlightReachesTheFarEndInOneOverSpeedSecondsAndComesBack)
{
    const Vec3 start{1.0f, 2.0f, 0.0f};
    game::MovingObject& m = Mover(start, start, {2.0f, -1.0f}, true, game::MovingObject::Type::STRAIGHT);
    m.speed = 0.2f;
    SetState(GameState::PLAYING);
    Step(150);
    ExpectNear(At(m), {2.0f, 1.5f, 0.0f}, 0.01f);
    Step(150);
    ExpectNear(At(m), {3.0f, 1.0f, 0.0f}, 0.01f);
    Step(300);
    ExpectNear(At(m), start, 0.01f);
}

TEST_F(MovingObjectTest, MirroredPlacementFacesLeftAndFliesTheMirroredWay)
{
    const Vec3 start{1.0f, 2.0f, 0.0f};
    game::MovingObject& m = Mover(start, start, {2.0f, -1.0f}, true, game::MovingObject::Type::STRAIGHT, 180.0f);
    EXPECT_FLOAT_EQ(m.transform().localScale().x, -1.0f);
    EXPECT_NEAR(m.transform().eulerAngles().y, 0.0f, 1e-4f);
    m.speed = 0.2f;
    SetState(GameState::PLAYING);
    Step(300);
    ExpectNear(At(m), {-1.0f, 3.0f, 0.0f}, 0.01f); // start - T
}

TEST_F(MovingObjectTest, CircularFlightCirclesCounterClockwiseAtOneRadianASecond)
{
    struct Case
    {
        float yTurn;
        Vec3 quarter; // where it is after pi/2 seconds, from the start
        Vec3 half;
    };
    // T = (2, 0): a circle of radius 1 round start + (1, 0), starting at its
    // left; mirrored, the whole path is turned half round the start.
    for (const Case c :
         {Case{0.0f, {1.0f, -1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, Case{180.0f, {-1.0f, 1.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}}})
    {
        SCOPED_TRACE(c.yTurn);
        const Vec3 start{0.0f, 1.0f, 0.0f};
        game::MovingObject& m =
            Mover({5.0f, 5.0f, 0.0f}, start, {2.0f, 0.0f}, true, game::MovingObject::Type::CIRCULAR, c.yTurn);
        SetState(GameState::PLAYING);
        Step();
        ExpectNear(At(m), start, 0.05f);
        Step(static_cast<int>(std::lround(PI / 2.0f * 60.0f)) - 1);
        ExpectNear(At(m), start + c.quarter, 0.02f);
        Step(static_cast<int>(std::lround(PI / 2.0f * 60.0f)));
        ExpectNear(At(m), start + c.half, 0.02f);
        SetState(GameState::START);
        engine::Destroy(&m.gameObject());
        Step();
    }
}

TEST_F(MovingObjectTest, MovesOnlyWhileTheGameIsPlaying)
{
    const Vec3 start{0.0f, 1.0f, 0.0f};
    game::MovingObject& flyer = Mover(start, start, {2.0f, 0.0f}, true, game::MovingObject::Type::STRAIGHT);
    game::MovingObject& none = Mover({3.0f, 3.0f, 0.0f}, start, {2.0f, 0.0f}, true, game::MovingObject::Type::NONE);
    Step(60);
    ExpectNear(At(flyer), start);
    SetState(GameState::PLAYING);
    Step(60);
    const Vec3 flown = At(flyer);
    EXPECT_GT(flown.x, 0.3f);
    ExpectNear(At(none), {3.0f, 3.0f, 0.0f}); // no flight
    gm->Pause(true);
    Step(60);
    ExpectNear(At(flyer), flown); // time stands still while paused
}

TEST_F(MovingObjectTest, WalkerTurnsAtTheGroundAndAtTheEndsOfItsSpan)
{
    // The span runs from the start position (x = 0) to the target's x at
    // the start (x = 5); a brick stands inside it at x = 3.
    GameObject& wall = Brick(3.0f + 0.36f, 0.5f);
    game::MovingObject& m =
        Mover({1.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, {4.0f, 0.0f}, false, game::MovingObject::Type::NONE);
    m.speed = 1.5f;
    SetState(GameState::PLAYING);
    Step(10);
    EXPECT_NEAR(m.rb2d->velocity().x, 1.5f, 1e-3f);

    int frames = 0;
    while (m.transform().localScale().x > 0.0f && frames < 200)
    {
        Step();
        ++frames;
    }
    ASSERT_LT(m.transform().localScale().x, 0.0f) << "the brick turned it";
    EXPECT_NEAR(At(m).x, 3.0f - 0.25f, 0.05f) << "at the brick's face";
    // Inside the span the span test leaves it alone: it walks back left...
    Step(30);
    EXPECT_LT(m.rb2d->velocity().x, 0.0f);
    EXPECT_LT(m.transform().localScale().x, 0.0f);
    // ...until it has left the span on the left.
    frames = 0;
    while (m.transform().localScale().x < 0.0f && frames < 300)
    {
        Step();
        ++frames;
    }
    ASSERT_GT(m.transform().localScale().x, 0.0f);
    EXPECT_LT(At(m).x, 0.0f);
    EXPECT_GT(At(m).x, -0.1f);
    (void)wall;
}

TEST_F(MovingObjectTest, WalkerIgnoresSolidsThatAreNotGround)
{
    GameObject& crate = rt().CreateObject("Crate");
    crate.transform().SetPosition({2.0f, 0.5f, 0.0f});
    engine::BoxCollider::Def box;
    crate.AddComponent<engine::BoxCollider>(box);
    game::MovingObject& m =
        Mover({0.0f, 0.5f, 0.0f}, {-5.0f, 0.5f, 0.0f}, {10.0f, 0.0f}, false, game::MovingObject::Type::NONE);
    m.speed = 1.5f;
    SetState(GameState::PLAYING);
    Step(90);
    EXPECT_GT(m.transform().localScale().x, 0.0f) << "a default-layer box is no reason to turn";
}

} // namespace
} // namespace mover_test
