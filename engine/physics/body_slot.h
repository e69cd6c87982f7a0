#pragma once
// One Box2D body of the world and what the world keeps beside it: the object whose transform places it, its
// colliders, and where it was last put or found. A Rigidbody has one; the colliders of an object without one
// share a static one. Internal to the physics module.
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine
{

class Collider;
class GameObject;
class Rigidbody;

struct PhysicsWorld::Slot
{
    // What every step looks at first, together: the step scans all bodies.
    // The object whose transform places the body.
    GameObject* owner = nullptr;
    // The owner's transform version and layer when last synced.
    unsigned version = 0;
    int ownerLayer = 0;
    // The Box2D body's type and enabled flag, kept here so the scan need not
    // touch the body.
    b2BodyType type = b2_staticBody;
    bool enabled = true;
    bool hasChildColliders = false;
    // Listed to be synced (see PhysicsWorld::Impl::SyncChanged).
    bool dirty = false;
    // Whether no other body is placed by the owner or an object below it, as of the world's count of placements
    // placementsSeen (see PhysicsWorld::Impl::PlacesOnlyItself).
    bool placesOnlyItself = false;
    uint64_t placementsSeen = 0;
    // Steps left in which the world tests this body's trigger pairs itself
    // after a switch between kinematic and dynamic.
    int switchSteps = 0;
    b2Body* body = nullptr;
    // When it was made, among the world's bodies: changed bodies are synced in this order, as all were.
    uint64_t serial = 0;
    // nullptr: the static body of an object's colliders without a Rigidbody.
    Rigidbody* rigidbody = nullptr;
    std::vector<Collider*> colliders;
    // Where the body was last put or found.
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    std::array<float, 4> m{1.0f, 0.0f, 0.0f, 1.0f};

    void SetEnabled(bool on)
    {
        enabled = on;
        body->SetEnabled(on);
    }
    void SetType(b2BodyType t)
    {
        type = t;
        body->SetType(t);
    }

    // The collider a fixture was made for.
    static Collider* ColliderOf(b2Fixture* f)
    {
        return reinterpret_cast<Collider*>(f->GetUserData().pointer);
    }
};

} // namespace engine
