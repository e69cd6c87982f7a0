#pragma once
// The world's bookkeeping of trigger pairs: those Box2D's contacts make (sensor contacts, recorded during its
// step), those the world finds with its own overlap pass (Box2D makes contacts only with a dynamic body, so a
// kinematic body's triggers against static and kinematic bodies, and every pair of a body that has just switched
// type, are tested here), and the pairs as last reported to behaviours. What changed becomes exit and enter
// events. Internal to the physics module.
#include "engine/physics/physics_world.h"

#include <cstdint>
#include <map>
#include <vector>

class b2BroadPhase;
class b2World;

namespace engine
{

class Collider;

struct PhysicsWorld::TriggerPairs
{
    struct Pair
    {
        Collider* a = nullptr; // the one made first
        Collider* b = nullptr;
    };
    struct Touch
    {
        Collider* a = nullptr;
        Collider* b = nullptr;
        // Which sides have been told of the enter (and so are owed an exit).
        bool toldA = false;
        bool toldB = false;
    };

    // A pair's key: the two colliders' creation order, which fixes the order of events.
    static uint64_t Key(const Collider& a, const Collider& b);
    // A pair that stops touching tells its end only to the sides that were told of its start.
    static void QueueExit(uint64_t key, const Touch& touch, ContactEvents& events);
    static Pair Ordered(Collider* a, Collider* b);
    // Whether the layers of the two colliders meet (the layer collision matrix).
    static bool Collides(const Collider& a, const Collider& b);

    // From Box2D's contact listener, during its step.
    void SensorBegan(Collider& a, Collider& b);
    void SensorEnded(Collider& a, Collider& b);
    // Ends every pair of a collider that leaves the simulation: the sides that were told of the enter get an
    // exit (queued in `events`).
    void EndPairsOf(Collider& c, ContactEvents& events);
    // The world's own overlap pass over the bodies of Rigidbodies, on the places the step starts from, as Box2D
    // tests its own pairs: a kinematic body's colliders against their neighbours (neighbours.h), a body that has
    // just switched type against all the broad phase reports.
    void TestOwnPairs(const std::vector<Slot*>& bodies, b2World& world);
    // Turns the pairs touching now into exits and enters.
    void Collect(ContactEvents& events);
    // A scene's bodies are all gone: nothing touches.
    void Clear();

    std::map<uint64_t, Pair> boxPairs;
    std::map<uint64_t, Pair> ownPairs;
    // Trigger pairs as last reported to behaviours.
    std::map<uint64_t, Touch> touching;
    bool changed = false;

  private:
    // One collider's pairs: against all the broad phase reports for its shape, or against its neighbours.
    void TestOwnPairs(Slot& s, Collider& c, b2World& world, std::map<uint64_t, Pair>& found);
    void TestNeighbours(Slot& s, Collider& c, const b2BroadPhase& broadPhase, std::map<uint64_t, Pair>& found);
};

} // namespace engine
