#pragma once
// An engine system (input, physics, animation, audio, rendering, network)
// hooks into the fixed frame order through these steps. The runtime calls
// each installed system's steps in the order the systems were added.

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

    // 1. Platform events to input state.
    virtual void FrameBegin()
    {
    }
    // 3. After the behaviours' physics steps: step the world, deliver contacts.
    virtual void PhysicsStep(float dt)
    {
        (void)dt;
    }
    // 5. After routines: network replies.
    virtual void Poll()
    {
    }
    // 6. Animators advance and fire their events.
    virtual void Animate(float dt)
    {
        (void)dt;
    }
    // 8. Draw the frame.
    virtual void Render()
    {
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
    Runtime* runtime_ = nullptr;
};

} // namespace engine
