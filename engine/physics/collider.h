#pragma once
// Base of the 2D colliders. A collider's shape follows its object's world
// transform: position, turn about z, scale (lossy scale, mirrored by a
// negative x scale or a turn of 180 about y). It is attached to the nearest
// Rigidbody on its object or above it; without one it gets a static body of
// its object. A trigger collider reports overlaps (OnTriggerEnter/Exit)
// instead of pushing; a solid one pushes and reports contact starts.
#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/physics/physics_world.h"

#include <array>
#include <cstdint>
#include <vector>

class b2Fixture;

namespace engine
{

class Rigidbody;

class Collider : public Component
{
  public:
    enum class Shape
    {
        BOX,
        CIRCLE
    };

    Shape shape() const
    {
        return shape_;
    }
    // Centre of the shape in the object's local space.
    Vec2 offset() const
    {
        return offset_;
    }
    void SetOffset(Vec2 offset);
    bool isTrigger() const
    {
        return isTrigger_;
    }
    void SetTrigger(bool isTrigger);
    float friction() const
    {
        return friction_;
    }
    void SetFriction(float friction);
    // Mass per square unit, for bodies that take their mass from their colliders.
    float density() const
    {
        return density_;
    }
    void SetDensity(float density);

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // In the simulation now (enabled, on an active object, body enabled).
    bool simulated() const;
    // Whether the world point lies inside the shape; false when not simulated.
    bool OverlapPoint(Vec2 point) const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider(Shape shape, Vec2 offset, bool isTrigger, float friction, float density);
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    friend struct PhysicsWorld::ShapeFit;
    friend struct PhysicsWorld::TriggerPairs;
    friend struct PhysicsWorld::ContactEvents;
    friend struct PhysicsWorld::Neighbours;

    Shape shape_;
    Vec2 offset_;
    bool isTrigger_;
    float friction_;
    float density_;

    PhysicsWorld* world_ = nullptr;
    PhysicsWorld::Slot* slot_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    uint32_t serial_ = 0;        // creation order in the world: fixes the order of events
    int layer_ = 0;              // layer the fixture is filtered with
    unsigned version_ = 0;       // the object's transform version when the shape was fitted
    std::array<float, 7> fit_{}; // the shape in body space when last fitted
    // For the world's own trigger test (neighbours.h): the colliders whose broad-phase boxes met this one's, and
    // its box when they were looked for.
    std::vector<Collider*> neighbours_;
    std::array<float, 4> neighbourBox_{};
    bool placed_ = false;
};

} // namespace engine
