#pragma once
// The colliders that the world's own overlap pass (trigger_pairs.h) must test a kinematic body's collider with:
// those whose boxes in Box2D's broad phase meet its box. As Box2D does for its own pairs, they are looked for
// again only when one of the two boxes moved (a box in the broad phase is a little larger than its shape and
// stays put until the shape leaves it), not every step. Kept for the pairs that pass can report: a kinematic body
// on one side, no dynamic body, a trigger on one side.
//
// Each collider lists its neighbours, and is listed by them. A list may still hold a collider whose box no longer
// meets, dropped when the kinematic side next looks at it; boxes that come to meet are found by the one that
// moved. A kinematic body's boxes are looked at before each pass (Box2D moves them in its step too); a static
// body's only move when the world puts them somewhere, which places them at once. Internal to the physics module.
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <cstddef>
#include <type_traits>

namespace engine
{

class Collider;

struct PhysicsWorld::Neighbours
{
    // Every fixture whose box in the broad phase meets `box`, with that box, in the order b2World::QueryAABB
    // reports them: the same walk of the same tree, inlined instead of a call through two virtual callbacks per
    // fixture. `fn(b2Fixture&, const b2AABB&)` returns false to stop.
    template <class F> static void ForEachProxy(const b2BroadPhase& broadPhase, const b2AABB& box, F&& fn)
    {
        struct Query
        {
            const b2BroadPhase* broadPhase;
            std::remove_reference_t<F>* fn;
            bool QueryCallback(int32 proxyId)
            {
                b2Fixture* f = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId))->fixture;
                return (*fn)(*f, broadPhase->GetFatAABB(proxyId));
            }
        };
        Query query{&broadPhase, &fn};
        broadPhase.Query(&query, box);
    }
    // The collider's box in the broad phase now; its body must be enabled.
    static const b2AABB& BoxOf(const Collider& c, const b2BroadPhase& broadPhase);
    // Finds the colliders whose boxes meet the collider's box, if that box moved since the collider was last
    // placed (or it never was). Nothing for a collider of a dynamic or disabled body.
    static void Place(Collider& c, const b2BroadPhase& broadPhase);
    // Every collider of the body, placed.
    static void PlaceAll(const Slot& s, const b2BroadPhase& broadPhase);
    // The collider leaves the broad phase or its body changes type: it and its neighbours forget each other.
    static void Forget(Collider& c);
    static void ForgetAll(const Slot& s);
    // The neighbour at `i` of the collider no longer meets it: the two forget each other.
    static void Drop(Collider& c, size_t i);

  private:
    static void Link(Collider& a, Collider& b);
};

} // namespace engine
