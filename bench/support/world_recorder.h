#pragma once
// Records what the engine's physics world simulates, step by step, as a BareRecording (bare_world.h). Added to
// a run as a system after the physics world (so its physics step comes right after the world's), it reads the
// Box2D world behind the engine's after every step and writes down the commands that bring a bare world to
// the same bodies in the same places; it plays them on a bare world of its own as it goes, which tells where a
// dynamic body has drifted and must be placed again, and checks after every step that both worlds hold the
// same bodies by type and the same fixtures.
#include "bench/support/bare_world.h"

#include "engine/core/system.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine
{
class PhysicsWorld;
}

namespace bench
{

class WorldRecorder final : public engine::System
{
  public:
    // Starts from the bodies the world holds now.
    explicit WorldRecorder(engine::PhysicsWorld& world);
    ~WorldRecorder() override;

    void PhysicsStep(float dt) override;

    const BareRecording& recording() const
    {
        return recording_;
    }
    // Empty while both worlds agree; else the first step where they did not, and how.
    const std::string& mismatch() const
    {
        return mismatch_;
    }

  private:
    struct Known
    {
        uint32_t index = 0;
        uint32_t def = 0;
        bool enabled = true;
        bool seen = false;
    };

    void Record(std::vector<BareCommand>& out, bool starting);
    uint32_t AddBody(const b2Body& body, bool starting);

    engine::PhysicsWorld& world_;
    BareRecording recording_;
    std::unique_ptr<BareWorld> bare_;
    // The engine's bodies by their user data (the world's slot of each), and which bare body each one is.
    std::unordered_map<uintptr_t, Known> known_;
    uint32_t nextIndex_ = 0;
    std::string mismatch_;
};

} // namespace bench
