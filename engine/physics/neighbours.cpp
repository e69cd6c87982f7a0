#include "engine/physics/neighbours.h"

#include "engine/physics/body_slot.h"
#include "engine/physics/collider.h"

#include <algorithm>

namespace engine
{
namespace
{
bool Same(const b2AABB& a, const std::array<float, 4>& b)
{
    return a.lowerBound.x == b[0] && a.lowerBound.y == b[1] && a.upperBound.x == b[2] && a.upperBound.y == b[3];
}

// Whether the world's own pass could ever report the two: a kinematic body on one side, no dynamic body, a
// trigger on one side (solids meet by Box2D's contacts or not at all).
bool Tested(const b2Fixture& a, const b2Fixture& b)
{
    b2BodyType ta = a.GetBody()->GetType(), tb = b.GetBody()->GetType();
    return ta != b2_dynamicBody && tb != b2_dynamicBody && (ta == b2_kinematicBody || tb == b2_kinematicBody) &&
           (a.IsSensor() || b.IsSensor());
}

void Remove(std::vector<Collider*>& list, const Collider* c)
{
    if (auto at = std::find(list.begin(), list.end(), c); at != list.end())
    {
        *at = list.back();
        list.pop_back();
    }
}
} // namespace

const b2AABB& PhysicsWorld::Neighbours::BoxOf(const Collider& c, const b2BroadPhase& broadPhase)
{
    // The fixture's proxy (one: a box or a circle has one child) is the struct its broad-phase box starts.
    const auto& proxy = *reinterpret_cast<const b2FixtureProxy*>(&c.fixture_->GetAABB(0));
    return broadPhase.GetFatAABB(proxy.proxyId);
}

void PhysicsWorld::Neighbours::Place(Collider& c, const b2BroadPhase& broadPhase)
{
    const b2Body* body = c.fixture_->GetBody();
    if (!body->IsEnabled() || body->GetType() == b2_dynamicBody)
    {
        return;
    }
    const b2AABB& box = BoxOf(c, broadPhase);
    if (c.placed_ && Same(box, c.neighbourBox_))
    {
        return;
    }
    c.placed_ = true;
    c.neighbourBox_ = {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y};
    const b2Fixture& own = *c.fixture_;
    ForEachProxy(broadPhase, box, [&](b2Fixture& other, const b2AABB&) {
        if (other.GetBody() != own.GetBody() && Tested(own, other))
        {
            Link(c, *Slot::ColliderOf(&other));
        }
        return true;
    });
}

void PhysicsWorld::Neighbours::PlaceAll(const Slot& s, const b2BroadPhase& broadPhase)
{
    for (Collider* c : s.colliders)
    {
        Place(*c, broadPhase);
    }
}

void PhysicsWorld::Neighbours::Forget(Collider& c)
{
    for (Collider* n : c.neighbours_)
    {
        Remove(n->neighbours_, &c);
    }
    c.neighbours_.clear();
    c.placed_ = false;
}

void PhysicsWorld::Neighbours::ForgetAll(const Slot& s)
{
    for (Collider* c : s.colliders)
    {
        Forget(*c);
    }
}

void PhysicsWorld::Neighbours::Drop(Collider& c, size_t i)
{
    Collider* n = c.neighbours_[i];
    c.neighbours_[i] = c.neighbours_.back();
    c.neighbours_.pop_back();
    Remove(n->neighbours_, &c);
}

void PhysicsWorld::Neighbours::Link(Collider& a, Collider& b)
{
    // Looked for in the shorter list: a static floor under many saws lists them all.
    const std::vector<Collider*>& shorter =
        a.neighbours_.size() <= b.neighbours_.size() ? a.neighbours_ : b.neighbours_;
    const Collider* other = &shorter == &a.neighbours_ ? &b : &a;
    if (std::find(shorter.begin(), shorter.end(), other) != shorter.end())
    {
        return;
    }
    a.neighbours_.push_back(&b);
    b.neighbours_.push_back(&a);
}

} // namespace engine
