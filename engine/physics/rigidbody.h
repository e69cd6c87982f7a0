#pragma once
// A 2D rigid body on a scene object. Its colliders, and those of children
// without a body of their own, move with it. Dynamic bodies fall with
// gravity × gravityScale and take forces; kinematic bodies move only by
// their velocity (no gravity, no forces, not pushed); static bodies stay
// where their transform puts them. An object with colliders and no
// Rigidbody gets a static body without one.
//
// The body follows the object's transform whenever that is set; after each
// step the simulated place of a dynamic or kinematic body is written back to
// the transform. Settings may be changed at any time, also in contact
// handlers.
#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/physics/physics_world.h"

class b2Body;

namespace engine
{

class Rigidbody : public Component
{
  public:
    enum class Type
    {
        DYNAMIC,
        KINEMATIC,
        STATIC
    };

    // The settings a template gives a body.
    struct Def
    {
        Type type = Type::DYNAMIC;
        // Mass in kilograms, unless useAutoMass takes it from the colliders
        // (density × area).
        float mass = 1.0f;
        bool useAutoMass = false;
        float gravityScale = 1.0f;
        // Velocity damping per second (0: none).
        float linearDrag = 0.0f;
        float angularDrag = 0.05f;
        // Keeps the body upright (the character must not tip over).
        bool freezeRotation = false;
        // Swept collision against every body, for fast bullets.
        bool continuous = false;
        Vec2 velocity{};
    };

    Rigidbody();
    explicit Rigidbody(const Def& def);

    Type type() const
    {
        return def_.type;
    }
    void SetType(Type type);
    bool isKinematic() const
    {
        return def_.type == Type::KINEMATIC;
    }
    // Kinematic when true, dynamic when false (pausing and resuming a body).
    void SetKinematic(bool kinematic);

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // A force through the centre of mass that acts during the next physics
    // step and is then cleared: it changes the velocity by force ÷ mass ×
    // step. Ignored by kinematic and static bodies and dropped for a body
    // that is not in the simulation.
    void AddForce(Vec2 force);

    float gravityScale() const
    {
        return def_.gravityScale;
    }
    void SetGravityScale(float scale);

    // The mass of a dynamic body (for useAutoMass, from its colliders).
    float mass() const;
    // Sets the mass directly (ends useAutoMass). Not above zero: ignored.
    void SetMass(float mass);
    bool useAutoMass() const
    {
        return def_.useAutoMass;
    }
    void SetUseAutoMass(bool useAutoMass);

    float linearDrag() const
    {
        return def_.linearDrag;
    }
    void SetLinearDrag(float drag);
    bool freezeRotation() const
    {
        return def_.freezeRotation;
    }
    void SetFreezeRotation(bool freeze);
    bool continuous() const
    {
        return def_.continuous;
    }
    void SetContinuous(bool continuous);

    // The body's place in the world (its object's world x and y) and its
    // turn in degrees.
    Vec2 position() const;
    float rotation() const;
    // In the simulation now: created, enabled and on an active object.
    bool simulated() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;

    Def def_;
    float angularVelocity_ = 0.0f; // degrees per second, while there is no body
    PhysicsWorld* world_ = nullptr;
    PhysicsWorld::Slot* slot_ = nullptr;
    b2Body* body_ = nullptr;
};

} // namespace engine
