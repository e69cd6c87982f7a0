#pragma once
// A bare Box2D world that plays back what the engine's physics world simulated while a level was played: the
// same bodies (every body the engine's world held, the character, bullets and walkers included), of the same
// types and shapes, filtered by the same layer matrix, made, enabled, placed and driven step by step as the
// level's were. The benchmarks time one step of it beside one frame of the game: what Box2D alone costs for
// the same simulation. No contact listener, no queries, no transforms: only Box2D.
//
// A recording (WorldRecorder makes one) is the bodies at the start and, for every step, the commands that take
// the bare world where the engine's went:
//   - a body is made, destroyed, enabled, disabled, given another type, shape or settings when the engine's
//     was;
//   - a static body, or a kinematic one, is placed where the engine's was put before its step (a trap moved by
//     transform); a dynamic one only when it has jumped (a bullet fired again from its muzzle) or drifted more
//     than a little;
//   - every moving body is given, before each step, the velocity that brings it to the engine's velocity
//     after the step: the game's velocity changes (the character's run, a walker's walk) and its forces (a
//     jump, a bullet's push) folded in, gravity and damping taken out.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace bench
{

// Bodies by type and state, and fixtures: what must be the same in both worlds at every step.
struct BodyCounts
{
    int statics = 0;
    int kinematics = 0;
    int dynamics = 0;
    int disabled = 0;
    int fixtures = 0;

    bool operator==(const BodyCounts&) const = default;
    static BodyCounts Of(const b2World& world);
};

struct BareFixture
{
    b2Shape::Type type = b2Shape::e_polygon;
    b2PolygonShape polygon;
    b2CircleShape circle;
    float friction = 0.2f;
    float restitution = 0.0f;
    float density = 0.0f;
    bool sensor = false;
    int layer = 0;
    // The engine's collider, only to tell a body whose parts were replaced.
    uintptr_t collider = 0;

    bool operator==(const BareFixture& o) const;
};

// What a body is made of and how it moves, as the engine's world had it.
struct BareBody
{
    b2BodyDef def;
    std::vector<BareFixture> fixtures;
    // The mass the engine gave it (its own, not Box2D's from the densities).
    b2MassData mass{};
};

struct BareCommand
{
    enum class Kind : uint8_t
    {
        MAKE, // body `body` from bodies[def]
        DESTROY,
        ENABLE,
        DISABLE,
        RESHAPE,  // fixtures and mass of bodies[def]
        SETTINGS, // type, gravity scale, damping, bullet and fixed rotation of bodies[def]
        PLACE,    // at (v, angle)
        DRIVE     // linear velocity v, angular velocity angle
    };
    Kind kind = Kind::MAKE;
    uint32_t body = 0;
    uint32_t def = 0;
    b2Vec2 v{0.0f, 0.0f};
    float angle = 0.0f;
};

struct BareRecording
{
    float step = 1.0f / 60.0f;
    b2Vec2 gravity{0.0f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    // Which layers' colliders meet, as the engine's layer matrix says.
    std::array<uint32_t, 32> layerMasks{};
    std::vector<BareBody> bodies;
    // The world as the recording starts (carried out when the bare world is made), then each step's commands.
    std::vector<BareCommand> start;
    std::vector<std::vector<BareCommand>> steps;
    // The engine's counts after each step, for the check.
    std::vector<BodyCounts> counts;
    // Placements of dynamic bodies (jumps and drift), over all steps.
    long dynamicPlacements = 0;
};

class BareWorld
{
  public:
    explicit BareWorld(const BareRecording& recording);
    ~BareWorld();
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    // Carries out step `index` of the recording: its commands, then one Box2D step.
    void Step(size_t index);
    // Applies commands to the world as they come (the recorder, which writes them down as it goes).
    void Apply(const BareCommand& command);
    void StepWorld();

    const b2World& world() const
    {
        return world_;
    }
    // The bare body of body index `i` (null once destroyed).
    const b2Body* body(uint32_t i) const
    {
        return i < bodies_.size() ? bodies_[i] : nullptr;
    }

  private:
    struct LayerFilter final : b2ContactFilter
    {
        const std::array<uint32_t, 32>* masks = nullptr;
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    };

    void Make(uint32_t index, const BareBody& def);
    void Reshape(b2Body& body, const BareBody& def);

    const BareRecording& recording_;
    LayerFilter filter_;
    b2World world_;
    std::vector<b2Body*> bodies_;
};

} // namespace bench
