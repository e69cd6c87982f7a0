/*
 * Plays recorded commands on a plain Box2D world. The constructor carries out the start commands,
 * then each step applies its own commands and advances the world once. Commands name bodies by
 * index, and bodies_ turns an index into the live Box2D body, or null once it is destroyed. The
 * recording is held by reference, so it must outlive the world, and it may still grow while it is
 * played.
 */
#include "bench/support/bare_world.h"

#include <algorithm>
#include <cstring>

namespace bench
{

// A disabled body counts only as disabled, whatever its type, but its fixtures still count: a
// disabled static body with two fixtures adds 1 to disabled, 0 to statics and 2 to fixtures.
BodyCounts BodyCounts::Of(const b2World& world)
{
    BodyCounts c;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    {
        if (!b->IsEnabled())
        {
            ++c.disabled;
        }
        else if (b->GetType() == b2_staticBody)
        {
            ++c.statics;
        }
        else if (b->GetType() == b2_kinematicBody)
        {
            ++c.kinematics;
        }
        else
        {
            ++c.dynamics;
        }
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        {
            ++c.fixtures;
        }
    }
    return c;
}

bool BareFixture::operator==(const BareFixture& o) const
{
    if (type != o.type || friction != o.friction || restitution != o.restitution || density != o.density ||
        sensor != o.sensor || layer != o.layer || collider != o.collider)
    {
        return false;
    }
    // Only the shape that type selects is compared; the other one plays no part in the fixture.
    if (type == b2Shape::e_circle)
    {
        return circle.m_p == o.circle.m_p && circle.m_radius == o.circle.m_radius;
    }
    if (polygon.m_count != o.polygon.m_count || polygon.m_radius != o.polygon.m_radius)
    {
        return false;
    }
    for (int i = 0; i < polygon.m_count; ++i)
    {
        if (!(polygon.m_vertices[i] == o.polygon.m_vertices[i]))
        {
            return false;
        }
    }
    return true;
}

bool BareWorld::LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b)
{
    auto layer = [](b2Fixture* f) { return static_cast<uint32_t>(f->GetUserData().pointer); };
    // Row a, bit b: with masks[2] = 9 (binary 1001), layer 2 meets layers 0 and 3 and no other.
    // Only the first fixture's row is read, so the matrix must be symmetric for the order of the
    // pair not to matter.
    return (((*masks)[layer(a)] >> layer(b)) & 1u) != 0;
}

BareWorld::BareWorld(const BareRecording& recording) : recording_(recording), world_(recording.gravity)
{
    world_.SetAllowSleeping(false);
    filter_.masks = &recording_.layerMasks;
    world_.SetContactFilter(&filter_);
    for (const BareCommand& c : recording_.start)
    {
        Apply(c);
    }
}

BareWorld::~BareWorld() = default;

// Steps must run in order from 0, each once, as the commands hold only what changed since the step
// before.
void BareWorld::Step(size_t index)
{
    for (const BareCommand& c : recording_.steps[index])
    {
        Apply(c);
    }
    StepWorld();
}

void BareWorld::StepWorld()
{
    world_.Step(recording_.step, recording_.velocityIterations, recording_.positionIterations);
}

void BareWorld::Apply(const BareCommand& c)
{
    if (c.kind == BareCommand::Kind::MAKE)
    {
        Make(c.body, recording_.bodies[c.def]);
        return;
    }
    // A command for a body never made or already destroyed is dropped.
    b2Body* body = c.body < bodies_.size() ? bodies_[c.body] : nullptr;
    if (!body)
    {
        return;
    }
    switch (c.kind)
    {
    case BareCommand::Kind::DESTROY:
        world_.DestroyBody(body);
        bodies_[c.body] = nullptr;
        break;
    case BareCommand::Kind::ENABLE:
        body->SetEnabled(true);
        break;
    case BareCommand::Kind::DISABLE:
        body->SetEnabled(false);
        break;
    case BareCommand::Kind::RESHAPE:
        Reshape(*body, recording_.bodies[c.def]);
        break;
    case BareCommand::Kind::SETTINGS: {
        const b2BodyDef& d = recording_.bodies[c.def].def;
        if (body->GetType() != d.type)
        {
            body->SetType(d.type);
        }
        body->SetGravityScale(d.gravityScale);
        body->SetLinearDamping(d.linearDamping);
        body->SetAngularDamping(d.angularDamping);
        body->SetBullet(d.bullet);
        body->SetFixedRotation(d.fixedRotation);
        // The mass comes last, since Box2D works it out again from the densities when the type or
        // the fixed rotation changes.
        if (d.type == b2_dynamicBody)
        {
            const b2MassData& md = recording_.bodies[c.def].mass;
            body->SetMassData(&md);
        }
        break;
    }
    case BareCommand::Kind::PLACE:
        body->SetTransform(c.v, c.angle);
        break;
    case BareCommand::Kind::DRIVE:
        body->SetLinearVelocity(c.v);
        body->SetAngularVelocity(c.angle);
        break;
    case BareCommand::Kind::MAKE:
        break;
    }
}

void BareWorld::Make(uint32_t index, const BareBody& def)
{
    if (index >= bodies_.size())
    {
        bodies_.resize(index + 1, nullptr);
    }
    b2Body* body = world_.CreateBody(&def.def);
    bodies_[index] = body;
    Reshape(*body, def);
}

void BareWorld::Reshape(b2Body& body, const BareBody& def)
{
    while (b2Fixture* f = body.GetFixtureList())
    {
        body.DestroyFixture(f);
    }
    // Box2D lists a body's fixtures newest first: made in reverse, they list as the engine's did.
    for (auto it = def.fixtures.rbegin(); it != def.fixtures.rend(); ++it)
    {
        const BareFixture& f = *it;
        b2FixtureDef fd;
        fd.shape = f.type == b2Shape::e_circle ? static_cast<const b2Shape*>(&f.circle) : &f.polygon;
        fd.friction = f.friction;
        fd.restitution = f.restitution;
        fd.density = f.density;
        fd.isSensor = f.sensor;
        fd.userData.pointer = static_cast<uintptr_t>(f.layer);
        body.CreateFixture(&fd);
    }
    // Set after the fixtures, because adding one with a density makes Box2D compute the mass anew.
    // On a body that is not dynamic yet SetMassData does nothing; the SETTINGS command the
    // recorder sends after a RESHAPE then sets it.
    if (def.def.type == b2_dynamicBody)
    {
        body.SetMassData(&def.mass);
    }
}

} // namespace bench
