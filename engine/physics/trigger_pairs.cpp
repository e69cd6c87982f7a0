/*
 * Tracks which trigger colliders overlap and turns changes into enter and exit events. SensorBegan
 * and SensorEnded edit boxPairs as contacts come and go, while TestOwnPairs rebuilds ownPairs from
 * scratch on each pass. Both set the changed flag, and Collect then compares the union of the two
 * maps with touching, the set last reported. All the maps share the same key, so a pair found by
 * both routes counts once.
 */
#include "engine/physics/trigger_pairs.h"

#include "engine/physics/body_slot.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_events.h"
#include "engine/physics/neighbours.h"
#include "engine/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine
{

uint64_t PhysicsWorld::TriggerPairs::Key(const Collider& a, const Collider& b)
{
    // Sorting the serials makes the key the same for either argument order: serials 7 and 3 both
    // ways give 3 in the high half and 7 in the low half. The maps therefore iterate by the older
    // collider first, then by the younger.
    uint32_t lo = std::min(a.serial_, b.serial_), hi = std::max(a.serial_, b.serial_);
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

void PhysicsWorld::TriggerPairs::QueueExit(uint64_t key, const Touch& touch, ContactEvents& events)
{
    // Collect starts a touch with both flags false, so a pair that ends before either side was
    // told vanishes without an event.
    if (touch.toldA || touch.toldB)
    {
        ContactEvents::Event e = ContactEvents::Make(ContactEvents::Event::Kind::EXIT, key, *touch.a, *touch.b);
        e.toA = touch.toldA;
        e.toB = touch.toldB;
        events.Queue(e);
    }
}

PhysicsWorld::TriggerPairs::Pair PhysicsWorld::TriggerPairs::Ordered(Collider* a, Collider* b)
{
    return a->serial_ < b->serial_ ? Pair{a, b} : Pair{b, a};
}

bool PhysicsWorld::TriggerPairs::Collides(const Collider& a, const Collider& b)
{
    // Only the mask of a's layer is read: with mask binary 101, a collider on layer 2 passes and
    // one on layer 1 does not.
    return ((Physics::GetLayerCollisionMask(a.layer_) >> b.layer_) & 1u) != 0;
}

void PhysicsWorld::TriggerPairs::SensorBegan(Collider& a, Collider& b)
{
    boxPairs[Key(a, b)] = Ordered(&a, &b);
    changed = true;
}

void PhysicsWorld::TriggerPairs::SensorEnded(Collider& a, Collider& b)
{
    // Erasing a key that is not there does nothing; the flag then costs just one needless
    // comparison in Collect.
    boxPairs.erase(Key(a, b));
    changed = true;
}

// Removes the collider from all three maps, so no pointer to it stays behind. The changed flag can
// stay as it is: the pair leaves touching together with the other maps, so this removal gives
// Collect no difference to report.
void PhysicsWorld::TriggerPairs::EndPairsOf(Collider& c, ContactEvents& events)
{
    for (auto it = touching.begin(); it != touching.end();)
    {
        Touch& t = it->second;
        if (t.a == &c || t.b == &c)
        {
            // Queued before the erase, because t refers into the map node that the erase destroys.
            QueueExit(it->first, t, events);
            it = touching.erase(it);
        }
        else
        {
            ++it;
        }
    }
    auto drop = [&](std::map<uint64_t, Pair>& pairs) {
        std::erase_if(pairs, [&](const auto& kv) { return kv.second.a == &c || kv.second.b == &c; });
    };
    drop(boxPairs);
    drop(ownPairs);
}

void PhysicsWorld::TriggerPairs::TestOwnPairs(const std::vector<Slot*>& bodies, b2World& world)
{
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    // Box2D's step moves kinematic bodies too: their neighbours first, then the tests.
    for (const Slot* s : bodies)
    {
        if (s->type == b2_kinematicBody && s->enabled)
        {
            Neighbours::PlaceAll(*s, broadPhase);
        }
    }
    // Filled afresh on each pass. Two kinematic bodies that find each other produce the same key,
    // and emplace keeps the first entry.
    std::map<uint64_t, Pair> found;
    for (Slot* sp : bodies)
    {
        Slot& s = *sp;
        bool kinematic = s.type == b2_kinematicBody;
        if ((kinematic || s.switchSteps > 0) && s.enabled)
        {
            for (Collider* c : s.colliders)
            {
                if (s.switchSteps > 0)
                {
                    // Rare, and against dynamic bodies too: the whole broad phase is asked.
                    TestOwnPairs(s, *c, world, found);
                }
                else
                {
                    TestNeighbours(s, *c, broadPhase, found);
                }
            }
        }
        // Counted down after all colliders of the body are tested, since the query callback reads
        // the same counter. A count of 2 gives the full query on two passes; a disabled body uses
        // up its count without being tested.
        if (s.switchSteps > 0)
        {
            --s.switchSteps;
        }
    }
    // Sizes are compared first, so the walk over ownPairs cannot run past its end. Keys alone
    // decide, as they identify the two colliders.
    bool same =
        found.size() == ownPairs.size() && std::equal(found.begin(), found.end(), ownPairs.begin(),
                                                      [](const auto& x, const auto& y) { return x.first == y.first; });
    if (!same)
    {
        ownPairs.swap(found);
        changed = true;
    }
}

void PhysicsWorld::TriggerPairs::TestOwnPairs(Slot& s, Collider& c, b2World& world, std::map<uint64_t, Pair>& found)
{
    // Receives each fixture whose broad-phase box meets the queried box. Returning true keeps the
    // query going, so every rejected candidate returns true as well.
    struct Query final : b2QueryCallback
    {
        Slot* slot;
        Collider* collider;
        std::map<uint64_t, Pair>* found;
        bool ReportFixture(b2Fixture* f) override
        {
            b2Body* other = f->GetBody();
            b2Fixture* own = collider->fixture_;
            if (other == slot->body || (!own->IsSensor() && !f->IsSensor()))
            {
                return true;
            }
            // Box2D makes the pairs with dynamic bodies itself, except
            // while this body's contacts are being remade.
            if (other->GetType() == b2_dynamicBody && slot->switchSteps == 0)
            {
                return true;
            }
            Collider* d = Slot::ColliderOf(f);
            if (!Collides(*collider, *d))
            {
                return true;
            }
            // The broad phase compares boxes only, and enlarged ones at that; this tests the real
            // shapes at their current transforms.
            if (b2TestOverlap(own->GetShape(), 0, f->GetShape(), 0, slot->body->GetTransform(), other->GetTransform()))
            {
                found->emplace(Key(*collider, *d), Ordered(collider, d));
            }
            return true;
        }
    } query;
    query.slot = &s;
    query.collider = &c;
    query.found = &found;
    b2AABB box;
    c.fixture_->GetShape()->ComputeAABB(&box, s.body->GetTransform(), 0);
    world.QueryAABB(&query, box);
}

void PhysicsWorld::TriggerPairs::TestNeighbours(Slot& s, Collider& c, const b2BroadPhase& broadPhase,
                                                std::map<uint64_t, Pair>& found)
{
    // The same test as the broad-phase query above, on the colliders that query could report.
    if (c.neighbours_.empty())
    {
        return;
    }
    b2Fixture* own = c.fixture_;
    const b2AABB& box = Neighbours::BoxOf(c, broadPhase);
    b2AABB shape;
    own->GetShape()->ComputeAABB(&shape, s.body->GetTransform(), 0);
    // The index runs down, so any entries a drop moves from behind i have been visited already.
    // The test comes before the decrement, so the unsigned index stops cleanly at 0.
    for (size_t i = c.neighbours_.size(); i-- > 0;)
    {
        Collider* d = c.neighbours_[i];
        const b2AABB& other = Neighbours::BoxOf(*d, broadPhase);
        // A neighbour is dropped only when the two broad-phase boxes part. One that merely misses
        // the tighter shape box below is skipped for this pass and stays in the list.
        if (!b2TestOverlap(other, box))
        {
            Neighbours::Drop(c, i);
            continue;
        }
        b2Fixture* f = d->fixture_;
        b2Body* body = f->GetBody();
        // Dynamic bodies are skipped without a look at switchSteps, because this path runs only
        // when that count is 0.
        if (!b2TestOverlap(other, shape) || body == s.body || (!own->IsSensor() && !f->IsSensor()) ||
            body->GetType() == b2_dynamicBody || !Collides(c, *d))
        {
            continue;
        }
        if (b2TestOverlap(own->GetShape(), 0, f->GetShape(), 0, s.body->GetTransform(), body->GetTransform()))
        {
            found.emplace(Key(c, *d), Ordered(&c, d));
        }
    }
}

void PhysicsWorld::TriggerPairs::Collect(ContactEvents& events)
{
    if (!changed)
    {
        return;
    }
    changed = false;
    const std::map<uint64_t, Pair>* now = &boxPairs;
    std::map<uint64_t, Pair> merged;
    // The copy is made only when there are own pairs to add; otherwise boxPairs is read in place.
    // For a key in both maps, insert keeps the entry from boxPairs.
    if (!ownPairs.empty())
    {
        merged = boxPairs;
        merged.insert(ownPairs.begin(), ownPairs.end());
        now = &merged;
    }
    // Exits are queued before enters, each group in key order.
    for (auto it = touching.begin(); it != touching.end();)
    {
        if (now->find(it->first) == now->end())
        {
            const Touch& t = it->second;
            QueueExit(it->first, t, events);
            it = touching.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (const auto& [key, pair] : *now)
    {
        if (touching.find(key) == touching.end())
        {
            touching.emplace(key, Touch{pair.a, pair.b, false, false});
            events.Queue(ContactEvents::Make(ContactEvents::Event::Kind::ENTER, key, *pair.a, *pair.b));
        }
    }
}

// Drops everything without queueing exits. With all maps empty there is nothing left to compare,
// so the flag is lowered too.
void PhysicsWorld::TriggerPairs::Clear()
{
    boxPairs.clear();
    ownPairs.clear();
    touching.clear();
    changed = false;
}

} // namespace engine
