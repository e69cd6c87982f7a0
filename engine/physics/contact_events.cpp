/*
 * Queues trigger and contact events and later turns each into handler calls on both sides.
 * Contacts begun during a step wait in a list of their own until EndStep moves them behind the
 * events already queued; Flush then delivers the queue in order. Handlers can change the world
 * while this runs, so liveness is tested again right before the calls instead of being trusted
 * from the time of queuing.
 */
#include "engine/physics/contact_events.h"

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/body_slot.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_pairs.h"

#include <box2d/box2d.h>

namespace engine
{
namespace
{
// The parents are walked too, because a mark for destruction on any ancestor also ends events for
// the objects below it.
bool ObjectLive(const GameObject& object)
{
    if (!object.activeInHierarchy())
    {
        return false;
    }
    for (const GameObject* o = &object; o != nullptr; o = o->parent())
    {
        if (o->IsDestroyed())
        {
            return false;
        }
    }
    return true;
}

template <class F> void SendToObject(GameObject& object, const char* what, F&& call)
{
    if (!ObjectLive(object))
    {
        return;
    }
    // Copied first: a handler may add components.
    std::vector<Behaviour*> receivers;
    for (const auto& c : object.components())
    {
        if (auto* b = c->As<Behaviour>(); b != nullptr && b->isActiveAndEnabled())
        {
            receivers.push_back(b);
        }
    }
    for (Behaviour* b : receivers)
    {
        // Tested again for each receiver: an earlier handler in this loop may have disabled this
        // behaviour or destroyed the object.
        if (b->isActiveAndEnabled() && ObjectLive(object))
        {
            Runtime::Guard(what, [&] { call(*b); });
        }
    }
}

void SendTrigger(Collider& self, Collider& other, Rigidbody* body, bool enter)
{
    auto call = [&](Behaviour& b) {
        if (enter)
        {
            b.OnTriggerEnter(other);
        }
        else
        {
            b.OnTriggerExit(other);
        }
    };
    const char* what = enter ? "OnTriggerEnter" : "OnTriggerExit";
    SendToObject(self.gameObject(), what, call);
    // A collider on the body's own object has been served above; without this test its behaviours
    // would hear of the same event twice.
    if (body && &body->gameObject() != &self.gameObject())
    {
        SendToObject(body->gameObject(), what, call);
    }
}

void SendContact(const Contact& contact, Rigidbody* body)
{
    auto call = [&](Behaviour& b) { b.OnContact(contact); };
    GameObject& self = contact.collider->gameObject();
    SendToObject(self, "OnContact", call);
    // As for triggers, the body's object is told only when it is not the collider's own.
    if (body && &body->gameObject() != &self)
    {
        SendToObject(body->gameObject(), "OnContact", call);
    }
}

} // namespace

bool PhysicsWorld::ContactEvents::Live(const GameObject& object)
{
    return ObjectLive(object);
}

bool PhysicsWorld::ContactEvents::InWorld(const Collider& c)
{
    return c.fixture_ != nullptr && c.fixture_->GetBody()->IsEnabled();
}

PhysicsWorld::ContactEvents::Event PhysicsWorld::ContactEvents::Make(Event::Kind kind, uint64_t key, Collider& a,
                                                                     Collider& b)
{
    Event e;
    e.kind = kind;
    e.key = key;
    e.a = &a;
    e.b = &b;
    // The bodies are noted now because a collider's slot may be different by the time the event is
    // delivered.
    e.bodyA = a.slot_ ? a.slot_->rigidbody : nullptr;
    e.bodyB = b.slot_ ? b.slot_->rigidbody : nullptr;
    return e;
}

void PhysicsWorld::ContactEvents::Deliver(const Event& e, TriggerPairs& pairs)
{
    switch (e.kind)
    {
    case Event::Kind::ENTER: {
        // Each side is told only while both colliders are still in the
        // world; a side told is owed an exit later.
        for (int side = 0; side < 2; ++side)
        {
            // Looked up anew for each side: the handlers of the first side may have ended the pair
            // or taken a collider out of the world, and then the second side is not told.
            auto it = pairs.touching.find(e.key);
            if (it == pairs.touching.end() || !InWorld(*e.a) || !InWorld(*e.b))
            {
                return;
            }
            if (side == 0)
            {
                // Marked before the call, so that if the handler itself separates the pair, this
                // side already counts as owed an exit.
                it->second.toldA = true;
                SendTrigger(*e.a, *e.b, e.bodyA, true);
            }
            else
            {
                it->second.toldB = true;
                SendTrigger(*e.b, *e.a, e.bodyB, true);
            }
        }
        return;
    }
    // There is no InWorld test here, since leaving the world is itself a reason for an exit. Only
    // the sides flagged in the event are told.
    case Event::Kind::EXIT:
        if (e.toA)
        {
            SendTrigger(*e.a, *e.b, e.bodyA, false);
        }
        if (e.toB)
        {
            SendTrigger(*e.b, *e.a, e.bodyB, false);
        }
        return;
    case Event::Kind::CONTACT: {
        if (!InWorld(*e.a) || !InWorld(*e.b))
        {
            return;
        }
        // The event's normal points from a to b, but each side wants it pointing towards itself.
        // With a on the left of b and a normal of (1, 0), a receives (-1, 0) and b receives (1,
        // 0).
        Contact ca{e.a, e.b, e.bodyB, e.point, -e.normal};
        SendContact(ca, e.bodyA);
        // The handlers of side a may have removed either collider, in which case side b hears
        // nothing.
        if (!InWorld(*e.a) || !InWorld(*e.b))
        {
            return;
        }
        Contact cb{e.b, e.a, e.bodyA, e.point, e.normal};
        SendContact(cb, e.bodyB);
        return;
    }
    }
}

void PhysicsWorld::ContactEvents::Flush(TriggerPairs& pairs)
{
    // A handler can cause another Flush. It returns here, and the loop already running picks up
    // whatever was queued.
    if (delivering_)
    {
        return;
    }
    delivering_ = true;
    // Goes by index and reads the size on each turn, because a handler's Queue call can grow the
    // vector and move its storage. Iterators or a stored size would break or miss the new events.
    for (size_t i = 0; i < events_.size(); ++i)
    {
        Event e = events_[i]; // copied: handlers may queue more
        Deliver(e, pairs);
    }
    events_.clear();
    delivering_ = false;
}

// Must run before the Flush that is to deliver the step's contacts; until then they sit outside
// the queue. Appending them at the end keeps them behind the step's trigger events.
void PhysicsWorld::ContactEvents::EndStep()
{
    events_.insert(events_.end(), stepContacts_.begin(), stepContacts_.end());
    stepContacts_.clear();
}

} // namespace engine
