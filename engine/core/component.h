#pragma once
// Base of everything attached to a scene object: engine parts (colliders,
// sprites, animators, widgets) and the game's behaviours.
//
// A component may keep a raw Transform* to a child point of its own object
// (a muzzle, a ground check): children are destroyed with their parent, so
// the point lives exactly as long as the component that uses it. Anything
// else that may go first is held as a Ref<T>.
#include <memory>

namespace engine
{

class GameObject;
class Transform;

class Component
{
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const
    {
        return *owner_;
    }
    Transform& transform() const;

    bool enabled() const
    {
        return enabled_;
    }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const
    {
        return destroyed_;
    }

    // Token that expires when the component is freed; Ref<T> watches it.
    std::weak_ptr<const bool> AliveToken() const
    {
        return alive_;
    }

    // Lifecycle. OnCreate runs once, when the component's object is first
    // active after it was built (after a template's or scene's builder has
    // configured every field). OnEnable and OnDisable follow
    // isActiveAndEnabled; OnDestroy runs once before the component is freed.
    virtual void OnCreate()
    {
    }
    virtual void OnEnable()
    {
    }
    virtual void OnDisable()
    {
    }
    virtual void OnDestroy()
    {
    }

  private:
    friend class GameObject;
    friend class Runtime;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false; // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

} // namespace engine
