/*
 * Turns the differences between the engine's Box2D world and a bare copy into commands. The
 * constructor copies the world's constants, records the bodies present and builds the copy from
 * them. After that, each physics step compares every engine body with its last recorded definition
 * and with its bare twin, writes the commands, plays them on the twin world and steps it. Start
 * positions and velocities are worked out backwards from the state after the engine's step, so the
 * engine's world must have stepped first. known_ carries the link between engine bodies and bare
 * indices from one step to the next.
 */
#include "bench/support/world_recorder.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

#include <cmath>

namespace bench
{
namespace
{
// How far a dynamic body of the bare world may stray from the engine's before it is placed again: more than
// Box2D's own position corrections in a step, far less than any jump.
constexpr float DYNAMIC_SLACK = 0.02f;
// A kinematic body moves by its velocity alone, in both worlds alike: any difference is a placement.
constexpr float KINEMATIC_SLACK = 1e-4f;

// Keeps Box2D's list order, newest first, which BareWorld::Reshape counts on when it makes the
// fixtures in reverse.
std::vector<BareFixture> FixturesOf(const b2Body& body)
{
    std::vector<BareFixture> out;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    {
        BareFixture b;
        b.type = f->GetType();
        if (b.type == b2Shape::e_circle)
        {
            b.circle = *static_cast<const b2CircleShape*>(f->GetShape());
        }
        else
        {
            b.polygon = *static_cast<const b2PolygonShape*>(f->GetShape());
        }
        b.friction = f->GetFriction();
        b.restitution = f->GetRestitution();
        b.density = f->GetDensity();
        b.sensor = f->IsSensor();
        // Box2D has no const way to read user data.
        b.collider = const_cast<b2Fixture*>(f)->GetUserData().pointer;
        const auto* collider = reinterpret_cast<const engine::Collider*>(b.collider);
        // The user data must be zero or a live collider; a fixture without one goes to layer 0.
        b.layer = collider ? collider->gameObject().layer() : 0;
        out.push_back(b);
    }
    return out;
}

// Compares the colliders alone, in list order. The same colliders with new shapes mean a reshape;
// other colliders mean another body.
bool SameParts(const std::vector<BareFixture>& a, const std::vector<BareFixture>& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].collider != b[i].collider)
        {
            return false;
        }
    }
    return true;
}

bool SameSettings(const b2BodyDef& a, const b2BodyDef& b)
{
    return a.type == b.type && a.gravityScale == b.gravityScale && a.linearDamping == b.linearDamping &&
           a.angularDamping == b.angularDamping && a.bullet == b.bullet && a.fixedRotation == b.fixedRotation;
}

bool SameMass(const b2MassData& a, const b2MassData& b)
{
    return a.mass == b.mass && a.I == b.I && a.center == b.center;
}

float Distance(b2Vec2 a, b2Vec2 b)
{
    return (a - b).Length();
}
} // namespace

WorldRecorder::WorldRecorder(engine::PhysicsWorld& world) : world_(world)
{
    recording_.step = engine::Time::PHYSICS_STEP;
    recording_.gravity = {engine::Physics::GRAVITY.x, engine::Physics::GRAVITY.y};
    recording_.velocityIterations = engine::PhysicsWorld::VELOCITY_ITERATIONS;
    recording_.positionIterations = engine::PhysicsWorld::POSITION_ITERATIONS;
    for (int layer = 0; layer < engine::Layers::COUNT; ++layer)
    {
        recording_.layerMasks[static_cast<size_t>(layer)] = engine::Physics::GetLayerCollisionMask(layer);
    }
    // bare_ does not exist yet, so a starting pass must not read it. It is built from the commands
    // this pass writes.
    Record(recording_.start, true);
    bare_ = std::make_unique<BareWorld>(recording_);
}

WorldRecorder::~WorldRecorder() = default;

void WorldRecorder::PhysicsStep(float)
{
    // The reference stays valid because Record adds to recording_.bodies, never to steps. All
    // commands are written before the first is applied, so Record sees the bare world as the last
    // step left it.
    std::vector<BareCommand>& commands = recording_.steps.emplace_back();
    Record(commands, false);
    for (const BareCommand& c : commands)
    {
        bare_->Apply(c);
    }
    bare_->StepWorld();
    BodyCounts engineCounts = BodyCounts::Of(world_.box2dWorld());
    recording_.counts.push_back(engineCounts);
    BodyCounts bareCounts = BodyCounts::Of(bare_->world());
    // Only the first mismatch is kept, as later ones may just follow from it. Steps count from 1
    // here.
    if (mismatch_.empty() && !(bareCounts == engineCounts))
    {
        auto text = [](const BodyCounts& c) {
            return std::to_string(c.statics) + " static, " + std::to_string(c.kinematics) + " kinematic, " +
                   std::to_string(c.dynamics) + " dynamic, " + std::to_string(c.disabled) + " disabled, " +
                   std::to_string(c.fixtures) + " fixtures";
        };
        mismatch_ = "step " + std::to_string(recording_.steps.size()) + ": the engine's world holds " +
                    text(engineCounts) + ", the bare world " + text(bareCounts);
    }
}

// Appends a definition and returns its index. Entries are never changed afterwards, since commands
// already recorded refer to them.
uint32_t WorldRecorder::AddBody(const b2Body& body, bool starting)
{
    const float h = recording_.step;
    BareBody made;
    b2BodyDef& d = made.def;
    d.type = body.GetType();
    d.enabled = body.IsEnabled();
    d.gravityScale = body.GetGravityScale();
    d.linearDamping = body.GetLinearDamping();
    d.angularDamping = body.GetAngularDamping();
    d.bullet = body.IsBullet();
    d.fixedRotation = body.IsFixedRotation();
    d.allowSleep = false;
    d.position = body.GetPosition();
    d.angle = body.GetAngle();
    if (d.type != b2_staticBody)
    {
        b2Vec2 v = body.GetLinearVelocity();
        float w = body.GetAngularVelocity();
        d.linearVelocity = v;
        d.angularVelocity = w;
        if (!starting)
        {
            // Made during the frame: it starts where its first step began.
            d.position = body.GetPosition() - h * v;
            // Box2D moves a body by its new velocity, so going back one step subtracts it: at 1/60
            // s, an x of 2 with a speed of 6 started at 1.9.
            d.angle = body.GetAngle() - h * w;
            if (d.type == b2_dynamicBody)
            {
                // Box2D computes v' = (v + h * scale * g) / (1 + h * damping); this solves it for
                // v. With h = 1/60, damping 1.2 and no gravity, a speed of 5 after the step needs
                // 5.1 before it, as 5.1 / 1.02 = 5.
                d.linearVelocity = (1.0f + h * d.linearDamping) * v - h * d.gravityScale * recording_.gravity;
                d.angularVelocity = (1.0f + h * d.angularDamping) * w;
            }
        }
    }
    made.fixtures = FixturesOf(body);
    body.GetMassData(&made.mass);
    recording_.bodies.push_back(std::move(made));
    return static_cast<uint32_t>(recording_.bodies.size() - 1);
}

void WorldRecorder::Record(std::vector<BareCommand>& out, bool starting)
{
    const float h = recording_.step;
    // Flags left false after the loop over the bodies mark those that are gone; the last loop
    // destroys them.
    for (auto& [key, known] : known_)
    {
        known.seen = false;
    }
    for (const b2Body* body = world_.box2dWorld().GetBodyList(); body; body = body->GetNext())
    {
        uintptr_t key = const_cast<b2Body*>(body)->GetUserData().pointer;
        auto it = known_.find(key);
        std::vector<BareFixture> fixtures = FixturesOf(*body);
        if (it != known_.end() && !SameParts(recording_.bodies[it->second.def].fixtures, fixtures))
        {
            // The world's slot went and another took its place within one frame.
            out.push_back({BareCommand::Kind::DESTROY, it->second.index});
            known_.erase(it);
            it = known_.end();
        }
        if (it == known_.end())
        {
            Known k;
            // Indices are never reused, so a body made in a freed engine slot cannot be mistaken
            // for the old one.
            k.index = nextIndex_++;
            k.def = AddBody(*body, starting);
            k.enabled = body->IsEnabled();
            k.seen = true;
            known_[key] = k;
            out.push_back({BareCommand::Kind::MAKE, k.index, k.def});
            // The definition already holds place and velocity, so a new body needs no PLACE or
            // DRIVE in this step.
            continue;
        }
        Known& k = it->second;
        k.seen = true;
        const BareBody& was = recording_.bodies[k.def];
        b2BodyDef now = was.def;
        now.type = body->GetType();
        now.gravityScale = body->GetGravityScale();
        now.linearDamping = body->GetLinearDamping();
        now.angularDamping = body->GetAngularDamping();
        now.bullet = body->IsBullet();
        now.fixedRotation = body->IsFixedRotation();
        b2MassData mass;
        body->GetMassData(&mass);
        // Both comparisons must come before the push_back below, which may move recording_.bodies
        // and leave `was` dangling.
        bool reshaped = !(fixtures == was.fixtures);
        bool resettled = !SameSettings(now, was.def) || !SameMass(mass, was.mass);
        if (reshaped || resettled)
        {
            BareBody next;
            next.def = now;
            next.fixtures = std::move(fixtures);
            next.mass = mass;
            recording_.bodies.push_back(std::move(next));
            k.def = static_cast<uint32_t>(recording_.bodies.size() - 1);
            if (reshaped)
            {
                out.push_back({BareCommand::Kind::RESHAPE, k.index, k.def});
            }
            // Sent after a RESHAPE too, and in this order, so that the type is right when the mass
            // is set for good.
            out.push_back({BareCommand::Kind::SETTINGS, k.index, k.def});
        }
        if (body->IsEnabled() != k.enabled)
        {
            k.enabled = body->IsEnabled();
            out.push_back({body->IsEnabled() ? BareCommand::Kind::ENABLE : BareCommand::Kind::DISABLE, k.index});
        }
        // A disabled body is not simulated; its place is compared again once it is enabled.
        if (starting || !body->IsEnabled())
        {
            continue;
        }
        const b2Body* bare = bare_->body(k.index);
        b2Vec2 p = body->GetPosition();
        float a = body->GetAngle();
        if (body->GetType() == b2_staticBody)
        {
            if (!(bare->GetPosition() == p) || bare->GetAngle() != a)
            {
                out.push_back({BareCommand::Kind::PLACE, k.index, 0, p, a});
            }
            continue;
        }
        b2Vec2 v = body->GetLinearVelocity();
        float w = body->GetAngularVelocity();
        // Where the body stood before the engine's step, which is where the bare one should stand
        // now.
        b2Vec2 before = p - h * v;
        float turnedFrom = a - h * w;
        bool dynamic = body->GetType() == b2_dynamicBody;
        // One slack serves both distance and angle: 0.02 is 0.02 units of length or about 1.1
        // degrees.
        float slack = dynamic ? DYNAMIC_SLACK : KINEMATIC_SLACK;
        if (Distance(bare->GetPosition(), before) > slack || std::fabs(bare->GetAngle() - turnedFrom) > slack)
        {
            out.push_back({BareCommand::Kind::PLACE, k.index, 0, before, turnedFrom});
            recording_.dynamicPlacements += dynamic ? 1 : 0;
        }
        // Box2D applies gravity and damping to dynamic bodies only, so a kinematic body's velocity
        // is used as it is.
        if (dynamic)
        {
            v = (1.0f + h * body->GetLinearDamping()) * v - h * body->GetGravityScale() * recording_.gravity;
            w = (1.0f + h * body->GetAngularDamping()) * w;
        }
        // Compared exactly, so a kinematic body at constant speed gets one DRIVE and then none
        // until its speed changes.
        if (!(bare->GetLinearVelocity() == v) || bare->GetAngularVelocity() != w)
        {
            out.push_back({BareCommand::Kind::DRIVE, k.index, 0, v, w});
        }
    }
    for (auto it = known_.begin(); it != known_.end();)
    {
        if (!it->second.seen)
        {
            out.push_back({BareCommand::Kind::DESTROY, it->second.index});
            it = known_.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

} // namespace bench
