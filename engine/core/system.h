#pragma once
// An engine system (input, physics, animation, audio, rendering, network)
// hooks into the fixed frame order through these steps. The runtime calls
// each installed system's steps in the order the systems were added. A
// step a system does not override does nothing; once it has run, the
// runtime stops calling it.
#include <cstdint>

namespace engine
{

class GameObject;
class Runtime;

class System
{
  public:
    virtual ~System() = default;

    // The run the system belongs to; set when the runtime adds it (not yet in the constructor).
    Runtime& runtime() const
    {
        return *runtime_;
    }

    // The base steps do nothing and, run once, leave this system out of that step from then on: an override
    // never calls them.
    // 1. Platform events to input state.
    virtual void FrameBegin()
    {
        idleSteps_ |= IDLE_FRAME_BEGIN;
    }
    // 3. After the behaviours' physics steps: step the world, deliver contacts.
    virtual void PhysicsStep(float dt)
    {
        (void)dt;
        idleSteps_ |= IDLE_PHYSICS_STEP;
    }
    // 5. After routines: network replies.
    virtual void Poll()
    {
        idleSteps_ |= IDLE_POLL;
    }
    // 6. Animators advance and fire their events.
    virtual void Animate(float dt)
    {
        (void)dt;
        idleSteps_ |= IDLE_ANIMATE;
    }
    // 8. Draw the frame.
    virtual void Render()
    {
        idleSteps_ |= IDLE_RENDER;
    }
    // Around a scene change: everything of the old scene is gone before
    // SceneUnloaded; the new scene is built before SceneLoaded.
    virtual void SceneUnloaded()
    {
    }
    virtual void SceneLoaded()
    {
    }

  private:
    friend class Runtime;
    // The steps this system has shown it leaves empty (the base's ran once).
    enum IdleStep : uint8_t
    {
        IDLE_FRAME_BEGIN = 1,
        IDLE_PHYSICS_STEP = 2,
        IDLE_POLL = 4,
        IDLE_ANIMATE = 8,
        IDLE_RENDER = 16
    };
    Runtime* runtime_ = nullptr;
    uint8_t idleSteps_ = 0;
};

} // namespace engine
