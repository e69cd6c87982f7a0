/*
 * Keeps a body's settings on the component and mirrors them to a Box2D body while one exists, so
 * they can be changed before, during and after simulation. Number setters refuse bad input, store
 * the value in def_ or angularVelocity_, then pass it on if body_ is set; type and mass changes go
 * through the physics world instead. Getters for motion and place prefer the live body and fall
 * back to stored values or the transform. OnEnable fetches the world that the later calls rely on,
 * and OnDisable saves the velocities.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>
#include <string>

namespace engine
{
namespace
{
// Radians per degree: multiply on the way into Box2D, divide on the way out, so a body turning at
// pi radians per second reads as 180.
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;

bool Finite(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Bad numbers would poison the whole world; they are refused with a line.
bool Accept(const Rigidbody& rb, const char* what, bool ok)
{
    if (!ok)
    {
        Log::Error(std::string("Rigidbody on '") + rb.gameObject().name() + "': invalid " + what + " ignored");
    }
    return ok;
}
} // namespace

Rigidbody::Rigidbody() : Rigidbody(Def{})
{
}

Rigidbody::Rigidbody(const Def& def) : def_(def)
{
    if (!Finite(def_.velocity))
    {
        def_.velocity = {};
    }
    // Written as a negated comparison because NaN fails every comparison and so lands here too;
    // infinity passes it and needs the second test.
    if (!(def_.mass > 0.0f) || !std::isfinite(def_.mass))
    {
        def_.mass = 1.0f;
    }
    if (!std::isfinite(def_.gravityScale))
    {
        def_.gravityScale = 1.0f;
    }
    if (!(def_.linearDrag >= 0.0f) || !std::isfinite(def_.linearDrag))
    {
        def_.linearDrag = 0.0f;
    }
    if (!(def_.angularDrag >= 0.0f) || !std::isfinite(def_.angularDrag))
    {
        def_.angularDrag = 0.0f;
    }
}

void Rigidbody::SetType(Type type)
{
    // Setting the same type again must not reach the world, where a switch makes Box2D rebuild the
    // body's contacts.
    if (def_.type == type)
    {
        return;
    }
    def_.type = type;
    if (world_)
    {
        world_->RigidbodyTypeChanged(*this);
    }
}

void Rigidbody::SetKinematic(bool kinematic)
{
    SetType(kinematic ? Type::KINEMATIC : Type::DYNAMIC);
}

Vec2 Rigidbody::velocity() const
{
    if (body_)
    {
        b2Vec2 v = body_->GetLinearVelocity();
        return {v.x, v.y};
    }
    // A static body reads as still, but def_.velocity is kept and shows again if the type changes
    // while there is no body.
    return def_.type == Type::STATIC ? Vec2{} : def_.velocity;
}

void Rigidbody::SetVelocity(Vec2 velocity)
{
    if (!Accept(*this, "velocity", Finite(velocity)))
    {
        return;
    }
    def_.velocity = velocity;
    if (body_)
    {
        body_->SetLinearVelocity({velocity.x, velocity.y});
    }
}

float Rigidbody::angularVelocity() const
{
    return body_ ? body_->GetAngularVelocity() / DEG : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond)
{
    if (!Accept(*this, "angular velocity", std::isfinite(degreesPerSecond)))
    {
        return;
    }
    angularVelocity_ = degreesPerSecond;
    if (body_)
    {
        body_->SetAngularVelocity(degreesPerSecond * DEG);
    }
}

void Rigidbody::AddForce(Vec2 force)
{
    if (!Accept(*this, "force", Finite(force)))
    {
        return;
    }
    // Nothing is stored for later: a force given while the body is missing or disabled is lost.
    if (body_ && body_->IsEnabled())
    {
        // Box2D adds it during the next step and then clears it; it ignores
        // forces on kinematic and static bodies.
        body_->ApplyForceToCenter({force.x, force.y}, true);
    }
}

void Rigidbody::SetGravityScale(float scale)
{
    if (!Accept(*this, "gravity scale", std::isfinite(scale)))
    {
        return;
    }
    def_.gravityScale = scale;
    if (body_)
    {
        body_->SetGravityScale(scale);
    }
}

float Rigidbody::mass() const
{
    // Box2D reports zero mass for bodies that are not dynamic, so those answer with the stored
    // setting.
    if (body_ && body_->GetType() == b2_dynamicBody)
    {
        return body_->GetMass();
    }
    return def_.mass;
}

void Rigidbody::SetMass(float mass)
{
    if (!Accept(*this, "mass", mass > 0.0f && std::isfinite(mass)))
    {
        return;
    }
    def_.mass = mass;
    // Cleared before the world is told, since the call passes only this component and no new
    // values.
    def_.useAutoMass = false;
    if (world_)
    {
        world_->RigidbodyMassChanged(*this);
    }
}

void Rigidbody::SetUseAutoMass(bool useAutoMass)
{
    def_.useAutoMass = useAutoMass;
    if (world_)
    {
        world_->RigidbodyMassChanged(*this);
    }
}

void Rigidbody::SetLinearDrag(float drag)
{
    if (!Accept(*this, "drag", drag >= 0.0f && std::isfinite(drag)))
    {
        return;
    }
    def_.linearDrag = drag;
    if (body_)
    {
        body_->SetLinearDamping(drag);
    }
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    def_.freezeRotation = freeze;
    if (body_)
    {
        body_->SetFixedRotation(freeze);
        // Box2D recomputes mass from the fixtures when the rotation flag changes, which can
        // replace a mass set directly, so the world is told afterwards.
        world_->RigidbodyMassChanged(*this);
    }
}

void Rigidbody::SetContinuous(bool continuous)
{
    def_.continuous = continuous;
    if (body_)
    {
        body_->SetBullet(continuous);
    }
}

Vec2 Rigidbody::position() const
{
    if (body_)
    {
        b2Vec2 p = body_->GetPosition();
        return {p.x, p.y};
    }
    return transform().position().XY();
}

float Rigidbody::rotation() const
{
    return body_ ? body_->GetAngle() / DEG : transform().eulerAngles().z;
}

bool Rigidbody::simulated() const
{
    return body_ && body_->IsEnabled();
}

void Rigidbody::OnEnable()
{
    world_ = &PhysicsWorld::Of(gameObject().runtime());
    world_->RigidbodyEnabled(*this);
}

void Rigidbody::OnDisable()
{
    if (world_)
    {
        // Read before the world is told, while the body still holds its motion; the spin is stored
        // in degrees, as angularVelocity() returns it without a body.
        if (body_)
        {
            // Kept for when the body comes back.
            b2Vec2 v = body_->GetLinearVelocity();
            def_.velocity = {v.x, v.y};
            angularVelocity_ = body_->GetAngularVelocity() / DEG;
        }
        world_->RigidbodyDisabled(*this);
    }
}

void Rigidbody::OnDestroy()
{
    // Null if the component was never enabled, in which case the world has nothing to release.
    if (world_)
    {
        world_->RigidbodyDestroyed(*this);
    }
}

} // namespace engine
