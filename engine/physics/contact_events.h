#pragma once
// The world's contact events, queued and delivered after the step, never while Box2D is locked: trigger exits,
// trigger enters and solid contact starts, to the enabled behaviours of both objects (a collider on a child of a
// body also reports to the body's object). Events that handlers cause are delivered in the same pass. Internal
// to the physics module.
#include "engine/core/vec.h"
#include "engine/physics/physics_world.h"

#include <cstdint>
#include <vector>

namespace engine
{

class Collider;
class GameObject;
class Rigidbody;

struct PhysicsWorld::ContactEvents
{
    struct Event
    {
        enum class Kind
        {
            ENTER,
            EXIT,
            CONTACT
        };
        Kind kind = Kind::ENTER;
        uint64_t key = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        // The Rigidbody each collider moved with when the event was made.
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        bool toA = true; // EXIT: sides owed an exit
        bool toB = true;
        Vec2 point;  // CONTACT
        Vec2 normal; // CONTACT: from a towards b
    };

    static Event Make(Event::Kind kind, uint64_t key, Collider& a, Collider& b);
    // Active in the hierarchy and neither it nor a parent marked for destruction: it still gets events.
    static bool Live(const GameObject& object);

    void Queue(const Event& e)
    {
        events_.push_back(e);
    }
    // A solid contact Box2D began during the step; queued after the step's trigger events.
    void QueueStepContact(const Event& e)
    {
        stepContacts_.push_back(e);
    }
    void EndStep();
    void ClearStep()
    {
        stepContacts_.clear();
    }
    // Delivers every queued event, also those that handlers cause. A nested call (a handler deactivating an
    // object) leaves the work to the loop already running.
    void Flush(TriggerPairs& pairs);

  private:
    // In the simulation: its fixture exists and its body is enabled.
    static bool InWorld(const Collider& c);
    void Deliver(const Event& e, TriggerPairs& pairs);

    std::vector<Event> stepContacts_;
    std::vector<Event> events_;
    bool delivering_ = false;
};

} // namespace engine
