/*
 * Holds the settings that all collider shapes share and passes changes on to the physics world.
 * OnEnable finds the world and registers the collider with it; before that world_ is null and the
 * setters only store their value. Each setter stores first and notifies afterwards, so the world
 * is never told of a change the collider does not hold yet.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

namespace engine
{

Collider::Collider(Shape shape, Vec2 offset, bool isTrigger, float friction, float density)
    : shape_(shape), offset_(offset), isTrigger_(isTrigger), friction_(friction), density_(density)
{
    if (!std::isfinite(offset_.x) || !std::isfinite(offset_.y))
    {
        offset_ = {};
    }
    // The negated comparison also catches NaN, for which every comparison is false; isfinite then
    // catches infinity.
    if (!(friction_ >= 0.0f) || !std::isfinite(friction_))
    {
        friction_ = 0.0f;
    }
    if (!(density_ >= 0.0f) || !std::isfinite(density_))
    {
        density_ = 0.0f;
    }
}

void Collider::SetOffset(Vec2 offset)
{
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
    {
        Log::Error("Collider on '" + gameObject().name() + "': invalid offset ignored");
        return;
    }
    offset_ = offset;
    ShapeChanged();
}

void Collider::SetTrigger(bool isTrigger)
{
    // Setting the current value again must not reach the world as a change.
    if (isTrigger_ == isTrigger)
    {
        return;
    }
    isTrigger_ = isTrigger;
    if (world_)
    {
        world_->ColliderTriggerChanged(*this);
    }
}

void Collider::SetFriction(float friction)
{
    if (!(friction >= 0.0f) || !std::isfinite(friction))
    {
        Log::Error("Collider on '" + gameObject().name() + "': invalid friction ignored");
        return;
    }
    friction_ = friction;
    if (world_)
    {
        world_->ColliderMaterialChanged(*this);
    }
}

void Collider::SetDensity(float density)
{
    if (!(density >= 0.0f) || !std::isfinite(density))
    {
        Log::Error("Collider on '" + gameObject().name() + "': invalid density ignored");
        return;
    }
    density_ = density;
    if (world_)
    {
        world_->ColliderMaterialChanged(*this);
    }
}

void Collider::ShapeChanged()
{
    if (world_)
    {
        world_->ColliderShapeChanged(*this);
    }
}

// A collider that has a slot answers from it. Otherwise the search starts at its own object and
// goes up through the parents, so the nearest Rigidbody wins.
Rigidbody* Collider::attachedRigidbody() const
{
    if (slot_)
    {
        return PhysicsWorld::RigidbodyOf(*slot_);
    }
    for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent())
    {
        if (Rigidbody* rb = o->GetComponent<Rigidbody>())
        {
            return rb;
        }
    }
    return nullptr;
}

bool Collider::simulated() const
{
    // A fixture alone is not enough: a disabled Box2D body keeps its fixtures but takes no part in
    // the simulation.
    return fixture_ && fixture_->GetBody()->IsEnabled();
}

bool Collider::OverlapPoint(Vec2 point) const
{
    return world_ && world_->ColliderContains(*this, point);
}

void Collider::OnEnable()
{
    world_ = &PhysicsWorld::Of(gameObject().runtime());
    world_->ColliderEnabled(*this);
}

void Collider::OnDisable()
{
    // Null when the collider was never enabled, so there is nothing to take out of a world.
    if (world_)
    {
        world_->ColliderDisabled(*this);
    }
}

} // namespace engine
