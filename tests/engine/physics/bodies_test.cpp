// Bodies: forces, pausing (kinematic), mass, activation, and bodies and
// colliders following their objects' transforms.
#include "tests/engine/physics/physics_fixture.h"

#include "engine/core/time.h"
#include "tests/support/log_capture.h"

#include <cmath>
#include <functional>

namespace physics_test
{
namespace
{

// Drives bodies through the fixture's world and checks where they end up, how fast they go and
// which object a point query finds there. Steps advances the simulation, after which a body's
// place is read from its object's transform. In the other direction a test moves, turns, scales or
// re-parents a transform, and Physics::OverlapPoint must answer for the new place, often before
// another step has run. Tests that loop over a table keep one world for all its rows, so they
// space the rows apart or destroy one row's objects before the next.
class BodiesTest : public PhysicsTest
{
};

// The expected mass stands apart from the definition because a body with useAutoMass gets it from
// its collider: the third row's 0.5 by 2.0 box has an area of 1, and so a mass of 1 at the default
// density.
struct ForceCase
{
    const char* name;
    Rigidbody::Def def;
    Vec2 size;
    Vec2 force;
    float expectedMass;
};

TEST_F(BodiesTest, AForceGainsForceOverMassTimesOneStepAndIsThenCleared)
{
    const ForceCase cases[] = {
        {"unit mass, jump", {.gravityScale = 0.0f}, {0.5f, 0.5f}, {0.0f, 400.0f}, 1.0f},
        {"set mass", {.mass = 2.5f, .gravityScale = 0.0f}, {0.5f, 0.5f}, {100.0f, -50.0f}, 2.5f},
        {"mass from density and area", {.useAutoMass = true, .gravityScale = 0.0f}, {0.5f, 2.0f}, {30.0f, 0.0f}, 1.0f},
        {"with gravity", {.mass = 4.0f}, {0.5f, 0.5f}, {-200.0f, 480.0f}, 4.0f},
    };
    float x = 0.0f;
    for (const ForceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& o = Body(c.name, {x, 50.0f}, c.def, c.size);
        x += 5.0f;
        auto* rb = o.GetComponent<Rigidbody>();
        EXPECT_FLOAT_EQ(rb->mass(), c.expectedMass);
        rb->SetVelocity({1.0f, 2.0f});
        rb->AddForce(c.force);
        Steps(1);
        float g = Physics::GRAVITY.y * c.def.gravityScale * engine::Time::PHYSICS_STEP;
        Vec2 v = rb->velocity();
        // A force changes the speed by force / mass × step. With a step of 0.02 s the first row
        // gains 400 / 1 × 0.02 = 8 upwards, from 2 to 10, and the second 100 / 2.5 × 0.02 = 0.8
        // sideways, from 1 to 1.8.
        EXPECT_NEAR(v.x, 1.0f + c.force.x / c.expectedMass * engine::Time::PHYSICS_STEP, 1e-4f);
        EXPECT_NEAR(v.y, 2.0f + c.force.y / c.expectedMass * engine::Time::PHYSICS_STEP + g, 1e-4f);
        // The next step has no force left: only gravity acts.
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, v.x, 1e-5f);
        EXPECT_NEAR(rb->velocity().y, v.y + g, 1e-5f);
    }
}

TEST_F(BodiesTest, ForcesAddUpWithinOneStep)
{
    auto* rb = Body("b", {0, 50}, {.mass = 2.0f, .gravityScale = 0.0f}).GetComponent<Rigidbody>();
    rb->AddForce({100, 0});
    rb->AddForce({100, 50});
    Steps(1);
    // Both calls count: 100 + 100 on a mass of 2 gives 2 units a second after a 0.02 s step. Had
    // the second call replaced the first, it would give 1.
    EXPECT_NEAR(rb->velocity().x, 200.0f / 2.0f * engine::Time::PHYSICS_STEP, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, 50.0f / 2.0f * engine::Time::PHYSICS_STEP, 1e-5f);
}

TEST_F(BodiesTest, APausedBodyNeitherFallsNorMovesAndResumesWithItsVelocity)
{
    GameObject& o = Body("player", {0, 10}, {.freezeRotation = true});
    auto* rb = o.GetComponent<Rigidbody>();
    rb->SetVelocity({3, 2});
    Steps(5);
    // Pause as the character does: keep the velocity, stop, make kinematic.
    Vec2 kept = rb->velocity();
    // The velocity is saved before this because a kinematic body still moves by its own velocity
    // in Box2D; made kinematic without being stopped, it would glide on at the old speed.
    rb->SetVelocity({0, 0});
    rb->SetKinematic(true);
    Vec3 at = o.transform().position();
    for (int i = 0; i < 30; ++i)
    {
        rb->AddForce({0, 400}); // ignored while kinematic
        Steps(1);
        ASSERT_EQ(o.transform().position(), at) << "step " << i;
        ASSERT_EQ(rb->velocity(), Vec2(0, 0));
    }
    // A dynamic box dropped on the paused body does not push it.
    GameObject& box = Body("box", {at.x, at.y + 1.0f}, {}, {0.5f, 0.5f}, false, engine::Layers::DEFAULT);
    Steps(40);
    EXPECT_EQ(o.transform().position(), at);
    EXPECT_NEAR(box.transform().position().y, at.y + 0.5f, 0.02f);
    // The box goes, and a frame runs to finish its removal, before the body is resumed; left lying
    // on top, it would press on the body and spoil the velocity check.
    Destroy(&box);
    rt.RunFrame();

    rb->SetKinematic(false);
    rb->SetVelocity(kept);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, kept.x, 1e-5f);
    // One step of gravity and nothing more: had the thirty forces given during the pause been
    // stored, they would all burst out here.
    EXPECT_NEAR(rb->velocity().y, kept.y + Physics::GRAVITY.y * engine::Time::PHYSICS_STEP, 1e-5f);
    EXPECT_GT(o.transform().position().x, at.x);
}

TEST_F(BodiesTest, TheSimulatedPlaceIsWrittenBackToTheTransform)
{
    GameObject& o = Body("b", {2, 5}, {.velocity = {1, 0}});
    Steps(10);
    Vec2 p = o.GetComponent<Rigidbody>()->position();
    EXPECT_EQ(o.transform().position().XY(), p);
    EXPECT_LT(p.y, 5.0f);
    EXPECT_GT(p.x, 2.0f);
}

TEST_F(BodiesTest, ARunnerWithARoundFootCrossesAFloorOfBricksUpright)
{
    for (int i = 0; i < 40; ++i)
    {
        // Forty bricks 0.72 apart put the last centre at 39 × 0.72 = 28.08, so the finish at 27
        // still has floor under it.
        Brick("floor" + std::to_string(i), {i * 0.72f, 0});
    }
    // A box for the body and a circle for the foot: a box alone catches on
    // the seams between bricks.
    GameObject& o = Object("runner", {1, 0.9f}, PLAYER);
    auto& rb = o.AddComponent<Rigidbody>(Rigidbody::Def{.freezeRotation = true});
    // The box ends at 0.15 - 0.3 = -0.15 and the circle reaches down to -0.2 - 0.25 = -0.45, so
    // the round foot meets the bricks while the box rides 0.3 higher.
    o.AddComponent<BoxCollider>(BoxCollider::Def{.size = {0.5f, 0.6f}, .offset = {0.0f, 0.15f}});
    o.AddComponent<CircleCollider>(CircleCollider::Def{.radius = 0.25f, .offset = {0.0f, -0.2f}});
    for (float speed : {3.0f, 10.0f, 13.0f})
    {
        SCOPED_TRACE(speed);
        o.transform().SetPosition({1, 0.9f, 0});
        // The step limit lets a stuck runner fail the check below instead of looping for ever. At
        // the slowest speed a step covers 3 × 0.02 = 0.06, so the 26 units take about 434 of the
        // 600 steps.
        for (int i = 0; i < 600 && o.transform().position().x < 27.0f; ++i)
        {
            rb.SetVelocity({speed, rb.velocity().y});
            Steps(1);
        }
        EXPECT_GE(o.transform().position().x, 27.0f);
        // Resting on the bricks' top (0.36) with the foot's reach (0.45).
        EXPECT_NEAR(o.transform().position().y, 0.81f, 0.02f);
        EXPECT_EQ(o.transform().eulerAngles().z, 0.0f);
    }
}

TEST_F(BodiesTest, ADeactivatedBodyLeavesTheSimulationAndComesBackWithItsVelocity)
{
    GameObject& o = Body("b", {0, 20}, {.gravityScale = 0.0f, .velocity = {0, -2}});
    Steps(5);
    o.SetActive(false);
    Vec3 at = o.transform().position();
    EXPECT_TRUE(Physics::OverlapPoint(at.XY()).empty());
    Steps(10);
    EXPECT_EQ(o.transform().position(), at);
    // Moved while inactive: it comes back where its transform now is.
    o.transform().SetPosition({5, 20, 0});
    o.SetActive(true);
    EXPECT_EQ(Names(Physics::OverlapPoint({5, 20})), std::vector<std::string>{"b"});
    Steps(1);
    // The fall goes on from the transform's new height at the speed from before the break: 20 - 2
    // × 0.02 = 19.96 after one step.
    EXPECT_NEAR(o.transform().position().y, 20.0f - 2.0f * engine::Time::PHYSICS_STEP, 1e-5f);
    EXPECT_EQ(o.GetComponent<Rigidbody>()->velocity(), Vec2(0, -2));
}

TEST_F(BodiesTest, ABoxFallsThroughAFloorThatIsDeactivated)
{
    GameObject& floor = Brick("floor", {0, 0}, {4, 0.72f});
    GameObject& box = Body("box", {0, 2}, {}, {0.5f, 0.5f}, false, engine::Layers::DEFAULT);
    Steps(60);
    EXPECT_NEAR(box.transform().position().y, 0.61f, 0.02f);
    // The box lies still by now, at 0.36 + 0.25 = 0.61, so taking the floor away must also set a
    // resting body moving again.
    floor.SetActive(false);
    Steps(30);
    EXPECT_LT(box.transform().position().y, 0.0f);
}

// The points are offsets from the object's own position. Most outside points lie where the
// collider would be if the row's turn, mirroring or scale were ignored. Scaled by 2, the box spans
// 1 to 3: 2.9 is now inside, and 0.9, which the unscaled span of 0.5 to 1.5 would cover, is out.
struct PlacementCase
{
    const char* name;
    Vec3 euler;
    Vec3 scale;
    Vec2 inside;
    Vec2 outside;
};

TEST_F(BodiesTest, CollidersFollowTurnScaleAndMirroring)
{
    // A 1 × 0.2 box whose centre sits 1 unit to the object's right.
    const PlacementCase cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, {1.4f, 0}, {-1, 0}},
        {"mirrored by scale", {0, 0, 0}, {-1, 1, 1}, {-1.4f, 0}, {1, 0}},
        {"mirrored by turn about y", {0, 180, 0}, {1, 1, 1}, {-1.4f, 0}, {1, 0}},
        {"turned a quarter", {0, 0, 90}, {1, 1, 1}, {0, 1.4f}, {1, 0}},
        {"mirrored and turned", {0, 180, 90}, {1, 1, 1}, {0, 1.4f}, {0, -1}},
        {"scaled", {0, 0, 0}, {2, 1, 1}, {2.9f, 0}, {0.9f, 0}},
    };
    float y = 0.0f;
    for (const PlacementCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& o = Object(c.name, {0, y});
        // The turn about z applies before the one about y. For {0, 180, 90} the offset (1, 0) goes
        // to (0, 1) and stays there; the other way round it would land on (0, -1), that row's
        // outside point.
        o.transform().SetLocalEulerAngles(c.euler);
        o.transform().SetLocalScale(c.scale);
        o.AddComponent<BoxCollider>(BoxCollider::Def{.size = {1.0f, 0.2f}, .offset = {1.0f, 0.0f}});
        EXPECT_EQ(Names(Physics::OverlapPoint(c.inside + Vec2(0, y))), std::vector<std::string>{c.name});
        EXPECT_TRUE(Physics::OverlapPoint(c.outside + Vec2(0, y)).empty());
        y += 10.0f;
    }
}

TEST_F(BodiesTest, AnObjectPlacedByTransformEveryFrameCarriesItsCollider)
{
    struct Flyer : engine::Behaviour
    {
        void Update() override
        {
            Vec3 p = transform().position();
            // There is no Rigidbody here, so the collider has to catch up from the written
            // transform alone.
            transform().SetPosition({p.x + 0.1f, p.y, 0});
            transform().SetLocalEulerAngles({0, 0, transform().localEulerAngles().z + 3.0f});
        }
    };
    GameObject& trap = Brick("trap", {0, 5}, {0.5f, 0.5f}, true);
    trap.AddComponent<Flyer>();
    for (int i = 0; i < 20; ++i)
    {
        rt.RunFrame();
        // Queries always see where the transform is now.
        Vec2 p = trap.transform().position().XY();
        ASSERT_EQ(Names(Physics::OverlapPoint(p)), std::vector<std::string>{"trap"}) << "frame " << i;
    }
    EXPECT_TRUE(Physics::OverlapPoint({0, 5}).empty());
}

TEST_F(BodiesTest, AChildsColliderMovesWithItsParent)
{
    GameObject& parent = Object("parent", {0, 0});
    GameObject& child = rt.CreateObject("child", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    child.AddComponent<BoxCollider>(BoxCollider::Def{.size = {0.5f, 0.5f}});
    parent.transform().SetPosition({10, 3, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    // The parent's quarter turn carries the child's local (1, 0) to (0, 1), and the parent's place
    // (10, 3) makes it (10, 4). No step has run since, so the query itself has to see the parent's
    // move.
    EXPECT_EQ(Names(Physics::OverlapPoint({10, 4})), std::vector<std::string>{"child"});
    EXPECT_TRUE(Physics::OverlapPoint({1, 0}).empty());
    // A solid static collider moved by its parent stops a falling box.
    GameObject& box = Body("box", {10, 6}, {}, {0.5f, 0.5f}, false, engine::Layers::DEFAULT);
    Steps(60);
    EXPECT_NEAR(box.transform().position().y, 4.5f, 0.02f);
}

TEST_F(BodiesTest, ACollidersOnAChildOfABodyMoveWithTheBody)
{
    GameObject& body = Object("body", {0, 10});
    auto& rb = body.AddComponent<Rigidbody>(Rigidbody::Def{.freezeRotation = true});
    GameObject& feet = rt.CreateObject("feet", &body);
    feet.transform().SetLocalPosition({0, -1, 0});
    auto& c = feet.AddComponent<CircleCollider>(CircleCollider::Def{.radius = 0.25f});
    // A collider joins the Rigidbody of an object above it, so the child adds a shape to the
    // parent's body and not a second body of its own.
    EXPECT_EQ(c.attachedRigidbody(), &rb);
    EXPECT_EQ(world().bodyCount(), 1);
    Steps(20);
    Vec2 p = feet.transform().position().XY();
    EXPECT_LT(p.y, 9.0f);
    EXPECT_EQ(Names(Physics::OverlapPoint(p)), std::vector<std::string>{"feet"});
    EXPECT_TRUE(Physics::OverlapPoint({0, 9}).empty());

    // Moved within the body, alone or together with the body.
    feet.transform().SetLocalPosition({2, -1, 0});
    Vec2 side = feet.transform().position().XY();
    EXPECT_EQ(Names(Physics::OverlapPoint(side)), std::vector<std::string>{"feet"});
    EXPECT_TRUE(Physics::OverlapPoint(p).empty());
    body.transform().SetPosition({-20, 30, 0});
    feet.transform().SetLocalPosition({0, 2, 0});
    EXPECT_EQ(Names(Physics::OverlapPoint({-20, 32})), std::vector<std::string>{"feet"});
    EXPECT_TRUE(Physics::OverlapPoint(side).empty());
}

// A body's simulated place is written back to its object without a sync back; what the move carries along, and a
// move after the write-back, must still be found where the transforms say.
TEST_F(BodiesTest, WhatAFallingBodyCarriesIsFoundWhereItsTransformSays)
{
    // Moves its object sideways in its per-frame step, after the world's step, looking before and after.
    struct Pusher : engine::Behaviour
    {
        // Three words for each Update: whether the object was found at its place, whether it left
        // that place after the move, and whether it was found at the new one.
        std::vector<std::string> seen;
        void Update() override
        {
            Vec2 p = transform().position().XY();
            seen.push_back(Names(Physics::OverlapPoint(p)) == std::vector<std::string>{"faller"} ? "found" : "lost");
            transform().SetPosition({p.x + 3.0f, p.y, 0});
            seen.push_back(Names(Physics::OverlapPoint(p)).empty() ? "left" : "stayed");
            seen.push_back(Names(Physics::OverlapPoint({p.x + 3.0f, p.y})) == std::vector<std::string>{"faller"}
                               ? "found"
                               : "lost");
        }
    };
    struct Case
    {
        const char* what;
        // Gives the falling body something to carry; the object whose collider must be found, or null.
        std::function<GameObject*(GameObject& faller)> carry;
    };
    auto child = [this](GameObject& parent, const char* name) -> GameObject& {
        GameObject& c = rt.CreateObject(name, &parent);
        c.transform().SetLocalPosition({2, 0, 0});
        return c;
    };
    const Case cases[] = {
        {"a kinematic body on a child",
         [&](GameObject& faller) {
             GameObject& c = child(faller, "rider");
             c.AddComponent<Rigidbody>(Rigidbody::Def{.type = Rigidbody::Type::KINEMATIC});
             c.AddComponent<BoxCollider>(BoxCollider::Def{.size = {0.5f, 0.5f}});
             return &c;
         }},
        {"a static collider put below it once it falls",
         [&](GameObject&) {
             return &Brick("stowaway", {30, 30}, {0.5f, 0.5f});
         }},
        {"a kinematic body put on a child once it falls", [&](GameObject& faller) { return &child(faller, "arm"); }},
        {"a behaviour that moves it after each step",
         [&](GameObject& faller) {
             faller.AddComponent<Pusher>();
             return nullptr;
         }},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The rows lie 100 apart; even the behaviour that moves 3 a frame covers just 90 in its 30
        // frames.
        x += 100.0f;
        GameObject& faller = Body("faller", {x, 10}, {.freezeRotation = true});
        GameObject* carried = c.carry(faller);
        // Falling a while first: the world has seen it fall with nothing (or no stowaway) below it.
        Steps(10);
        // Two rows attach late, and carry has already run by now, so the loop finishes them here,
        // told apart by the object's name.
        if (carried && carried->name() == "stowaway")
        {
            carried->transform().SetParent(&faller.transform(), false);
            carried->transform().SetLocalPosition({2, 0, 0});
        }
        if (carried && carried->name() == "arm")
        {
            carried->AddComponent<Rigidbody>(Rigidbody::Def{.type = Rigidbody::Type::KINEMATIC});
            carried->AddComponent<BoxCollider>(BoxCollider::Def{.size = {0.5f, 0.5f}});
        }
        Steps(20);
        Vec2 p = faller.transform().position().XY();
        ASSERT_LT(p.y, 9.0f);
        EXPECT_EQ(Names(Physics::OverlapPoint(p)), std::vector<std::string>{"faller"});
        if (carried)
        {
            Vec2 at = carried->transform().position().XY();
            EXPECT_NEAR(at.x, p.x + 2.0f, 1e-4f);
            EXPECT_EQ(Names(Physics::OverlapPoint(at)), std::vector<std::string>{carried->name()});
            EXPECT_TRUE(Physics::OverlapPoint({at.x, 10}).empty());
        }
        if (auto* pusher = faller.GetComponent<Pusher>())
        {
            // 10 + 20 steps with one Update each, at three words an Update, make 90. The check is
            // fatal because the loop below reads the list in threes.
            ASSERT_EQ(pusher->seen.size(), 90u);
            for (size_t i = 0; i < pusher->seen.size(); i += 3)
            {
                ASSERT_EQ(std::vector<std::string>(pusher->seen.begin() + i, pusher->seen.begin() + i + 3),
                          (std::vector<std::string>{"found", "left", "found"}))
                    << "frame " << i / 3;
            }
        }
        // Destroying the faller takes its children too, so the next row's faller is again the one
        // object of that name.
        rt.Destroy(&faller);
        rt.RunFrame();
    }
}

// Its collider on a child is fitted again after each move, at the next sync: a body that goes before that leaves
// nothing behind for it (the sanitizer build sees any use of a freed body).
TEST_F(BodiesTest, ABodyDestroyedInTheFrameItMovedLeavesNothingToSync)
{
    struct Quitter : engine::Behaviour
    {
        void Update() override
        {
            // Update comes after the world's step, so the body has just moved and its child's
            // circle is still waiting to be fitted again when the object goes.
            gameObject().runtime().Destroy(&gameObject());
        }
    };
    GameObject& faller = Object("faller", {0, 10});
    faller.AddComponent<Rigidbody>(Rigidbody::Def{.freezeRotation = true});
    rt.CreateObject("feet", &faller).AddComponent<CircleCollider>(CircleCollider::Def{.radius = 0.25f});
    Steps(5);
    faller.AddComponent<Quitter>();
    Steps(5);
    EXPECT_EQ(world().bodyCount(), 0);
    GameObject& next = Body("next", {0, 10});
    Steps(5);
    EXPECT_LT(next.transform().position().y, 10.0f);
    EXPECT_EQ(Names(Physics::OverlapPoint(next.transform().position().XY())), std::vector<std::string>{"next"});
}

TEST_F(BodiesTest, ABodyAddedAfterItsCollidersTakesThemOver)
{
    GameObject& o = Object("o", {0, 10});
    auto& c = o.AddComponent<BoxCollider>();
    EXPECT_EQ(c.attachedRigidbody(), nullptr);
    auto& rb = o.AddComponent<Rigidbody>();
    EXPECT_EQ(c.attachedRigidbody(), &rb);
    EXPECT_EQ(world().bodyCount(), 1);
    Steps(5);
    EXPECT_LT(o.transform().position().y, 10.0f);
    // Without its body again, the collider stays where it is, static.
    Destroy(&rb);
    rt.RunFrame();
    // Taken after the frame that removes the body, so whatever movement that frame still made does
    // not count against the collider.
    Vec3 at = o.transform().position();
    Steps(5);
    EXPECT_EQ(o.transform().position(), at);
    EXPECT_EQ(Names(Physics::OverlapPoint(at.XY())), std::vector<std::string>{"o"});
}

TEST_F(BodiesTest, ResizingAColliderAtRunTimeReshapesIt)
{
    GameObject& o = Brick("b", {0, 0}, {1, 1});
    auto* box = o.GetComponent<BoxCollider>();
    EXPECT_TRUE(Physics::OverlapPoint({0.9f, 0}).empty());
    box->SetSize({2, 1});
    // A width of 2 reaches 1 to each side and so covers 0.9, which a width of 1, reaching 0.5, did
    // not.
    EXPECT_FALSE(Physics::OverlapPoint({0.9f, 0}).empty());
    box->SetOffset({5, 0});
    EXPECT_TRUE(Physics::OverlapPoint({0.9f, 0}).empty());
    EXPECT_TRUE(box->OverlapPoint({5.9f, 0}));
}

TEST_F(BodiesTest, BadNumbersAreRefusedWithALogLine)
{
    auto* rb = Body("b", {0, 10}).GetComponent<Rigidbody>();
    rb->SetVelocity({1, 1});
    testing_support::LogCapture log;
    rb->SetVelocity({NAN, 0});
    rb->AddForce({INFINITY, 0});
    rb->SetMass(-1);
    EXPECT_EQ(log.ErrorCount(), 3) << log.Dump();
    EXPECT_TRUE(log.Contains("Rigidbody on 'b': invalid velocity ignored"));
    // A force acts when the world steps, so an infinite one that had slipped in would show itself
    // in the velocity now.
    Steps(1);
    EXPECT_TRUE(std::isfinite(rb->velocity().x));
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
}

} // namespace
} // namespace physics_test
