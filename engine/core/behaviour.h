#pragma once
// A behaviour is a component with steps the runtime calls: start (once,
// before its first frame), per frame, physics step, contacts and pointer
// events. A class that overrides a step replaces its base class's step;
// nothing calls the base step for it. The base Update and PhysicsStep do
// nothing: a behaviour that keeps them is called once and then left out of
// those steps (the runtime's per-frame passes visit only behaviours with
// work there).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Collider;
struct Contact;

class Behaviour : public Component
{
  public:
    virtual void Start()
    {
    }
    // The base Update and PhysicsStep do nothing and, run once, take the class out of that step for good: an
    // override must never call them (a class that calls the base would stop being called).
    virtual void Update();
    // Runs before each physics step (0, 1 or 2 times a frame).
    virtual void PhysicsStep();
    // Another collider entered / left one of this object's trigger colliders
    // (or this object's collider entered a trigger). Delivered after the
    // physics step, never while the world is locked.
    virtual void OnTriggerEnter(Collider& other)
    {
        (void)other;
    }
    virtual void OnTriggerExit(Collider& other)
    {
        (void)other;
    }
    // A solid contact began.
    virtual void OnContact(const Contact& contact)
    {
        (void)contact;
    }
    // The pointer went down on, dragged or was released over this object's collider.
    virtual void OnPointerDown()
    {
    }
    virtual void OnPointerDrag()
    {
    }
    virtual void OnPointerUp()
    {
    }

    bool started() const
    {
        return started_;
    }

    // Named operations that animation events and UI bindings call by name.
    void Publish(std::string name, std::function<void()> operation);
    // Messages with an integer argument (the death notice "Dead" carries the effect).
    void PublishMessage(std::string name, std::function<void(int)> handler);
    bool Publishes(std::string_view name) const;
    bool TakesMessage(std::string_view name) const;
    // Calls the named operation; false when this behaviour does not publish it.
    bool Call(std::string_view name);
    bool Deliver(std::string_view message, int argument);

    // For a behaviour's Start: a field that its template must configure (an animator, a body, a child point).
    // Unset: one error line naming the object, the behaviour and the field, and in a debug build a stop right
    // there. Returns whether it is set. Optional fields are not checked.
    bool Require(bool isSet, const char* field) const;
    template <class T> bool Require(const Ref<T>& ref, const char* field) const
    {
        return Require(ref.get() != nullptr, field);
    }
    template <class T> bool Require(const T* pointer, const char* field) const
    {
        return Require(pointer != nullptr, field);
    }

    // Starts a routine owned by this behaviour; it runs up to its first wait now.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

  protected:
    // For an Update that will have nothing more to do: the runtime stops calling it from the next frame on.
    void StopUpdates()
    {
        idleSteps_ |= IDLE_UPDATE;
    }

  private:
    friend class Runtime;
    // The steps this behaviour has shown it leaves empty (the base's ran once), so the runtime stops calling them.
    enum IdleStep : uint8_t
    {
        IDLE_UPDATE = 1,
        IDLE_PHYSICS_STEP = 2
    };
    void LeaveStep(uint8_t step);
    bool started_ = false;
    // It has gone live once, and so joined the runtime's behaviour passes.
    bool stepping_ = false;
    uint8_t idleSteps_ = 0;
    std::vector<std::pair<std::string, std::function<void()>>> operations_;
    std::vector<std::pair<std::string, std::function<void(int)>>> messages_;
};

} // namespace engine
