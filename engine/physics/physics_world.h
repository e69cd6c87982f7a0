#pragma once
// The 2D physics of one run: a Box2D world behind the engine's bodies and
// colliders (one world unit is one metre). The runtime steps it after the
// behaviours' physics steps; each step
//   1. puts every body where its object's transform is, if that changed
//      (also objects placed by transform every frame, and children of a
//      moved parent), and refilters colliders whose layer changed: only the
//      bodies of the transforms the run lists as changed;
//   2. tests the trigger pairs that Box2D does not make (see below);
//   3. steps Box2D with fixed iterations;
//   4. writes the simulated place of every moving body back to its transform;
//   5. delivers trigger exits, trigger enters and solid contact starts to the
//      enabled behaviours of both objects (a collider on a child of a body
//      also reports to the body's object), exits first, then enters, then
//      contact starts; within each, in the order the colliders entered the
//      world. Nothing depends on addresses or the clock, so the same scene
//      steps the same every time. Bodies never sleep: a sleeping body would
//      miss a trap that is moved onto it by transform.
//
// Box2D only makes contacts where at least one body is dynamic. So that a
// kinematic body (the paused character) still meets static and kinematic
// triggers (traps, the treasure, a trap moved by transform), the world runs
// its own overlap test for every trigger pair of a kinematic body with a
// static or kinematic body. The same test bridges the steps in which Box2D
// rebuilds a body's contacts after it switched between kinematic and
// dynamic, so pausing inside a trigger neither exits nor re-enters it. (Solid
// contacts do restart after a switch: a resumed body reports a contact start
// with the floor again.) Two static colliders never report anything, however
// they are moved; a trigger moved by transform that must see static objects
// (the editor's touch marker) takes a kinematic Rigidbody.
//
// Contacts found in a step are delivered after it, never while the world is
// locked. A collider that leaves the simulation (its object deactivated or
// destroyed, the collider or its body disabled) ends its trigger pairs at
// once: the other side's behaviours get OnTriggerExit within the call that
// deactivated or destroyed, while the departing collider is still a valid
// reference; the departing object gets no further events. Handlers may
// destroy or deactivate objects, change velocities and add bodies.
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/core/vec.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Required for: box2dWorld(), which the benchmarks read to set a bare Box2D world beside this one.
class b2World;

namespace engine
{

class Collider;
class Rigidbody;
class Runtime;
struct CircleProbeMemo;
struct RaycastHit;

class PhysicsWorld final : public System
{
  public:
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;
    // Steps after a switch between kinematic and dynamic in which the world
    // tests the body's trigger pairs itself while Box2D remakes its contacts.
    static constexpr int TYPE_SWITCH_STEPS = 2;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of a run, made on first use.
    static PhysicsWorld& Of(Runtime& runtime);

    void PhysicsStep(float dt) override;
    // A scene's objects are gone: with no body left, start a fresh world so
    // that a reloaded scene plays exactly as the first time.
    void SceneUnloaded() override;

    // Puts every body where its object's transform is now: the bodies of the transforms that changed since
    // the last sync (Runtime::TakeChangedTransforms), nothing when nothing moved. Steps and queries do this
    // themselves.
    void SyncTransforms();

    // The world of the run in progress, or nullptr: remembered, so asking many times a frame costs no lookup.
    static PhysicsWorld* Current();

    // The queries of Physics (physics.h), their answers into `out` (cleared first).
    void OverlapCircle(Vec2 center, float radius, uint32_t layerMask, bool includeTriggers,
                       std::vector<Collider*>& out);
    void OverlapPoint(Vec2 point, uint32_t layerMask, bool includeTriggers, std::vector<Collider*>& out);
    std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                      bool includeTriggers);
    bool OverlapCircleAny(Vec2 center, float radius, uint32_t layerMask, bool includeTriggers,
                          const GameObject* besides, CircleProbeMemo* memo);
    bool RaycastAny(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, bool includeTriggers);

    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);
    // Box2D bodies in the world, enabled or not.
    int bodyCount() const;
    // Trigger pairs touching now.
    int triggerPairCount() const;
    // The Box2D world behind this one, for benchmarks that compare a step with bare Box2D holding the same
    // bodies: read it, never change it. Each fixture's user data is the Collider it was made for.
    const b2World& box2dWorld() const;

  private:
    friend class Rigidbody;
    friend class Collider;
    // By role, each in its own file: a body and its colliders (body_slot.h), shape fitting (shape_fit.h), the
    // trigger-pair bookkeeping and the own overlap pass (trigger_pairs.h), what that pass tests each collider with
    // (neighbours.h), contact-event delivery (contact_events.h); Impl (here) is the world: slots, step, queries.
    struct Slot;
    struct ShapeFit;
    struct TriggerPairs;
    struct ContactEvents;
    struct Neighbours;
    struct Impl;

    // Called by the components as their lifecycle and settings change.
    void RigidbodyEnabled(Rigidbody& body);
    void RigidbodyDisabled(Rigidbody& body);
    void RigidbodyDestroyed(Rigidbody& body);
    void RigidbodyTypeChanged(Rigidbody& body);
    void RigidbodyMassChanged(Rigidbody& body);
    void ColliderEnabled(Collider& collider);
    void ColliderDisabled(Collider& collider);
    void ColliderShapeChanged(Collider& collider);
    void ColliderMaterialChanged(Collider& collider);
    void ColliderTriggerChanged(Collider& collider);
    bool ColliderContains(const Collider& collider, Vec2 point);
    static Rigidbody* RigidbodyOf(const Slot& slot);

    std::unique_ptr<Impl> impl_;
};

} // namespace engine
