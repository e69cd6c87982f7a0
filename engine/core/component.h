#pragma once
// Base of everything attached to a scene object: engine parts (colliders,
// sprites, animators, widgets) and the game's behaviours.
//
// A component may keep a raw Transform* to a child point of its own object
// (a muzzle, a ground check): children are destroyed with their parent, so
// the point lives exactly as long as the component that uses it. Anything
// else that may go first is held as a Ref<T>.
#include "engine/core/component_type.h"

#include <cstdint>
#include <memory>
#include <type_traits>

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
    bool isActiveAndEnabled() const
    {
        return live_;
    }
    bool IsDestroyed() const
    {
        return destroyed_;
    }
    // Its place in the order components were attached (to any object).
    uint64_t serial() const
    {
        return serial_;
    }
    // Its concrete class's ComponentType (nullptr until it is attached).
    const ComponentType* componentType() const
    {
        return type_;
    }

    // The component as a T (a class it derives from, or an interface it implements), or nullptr: what
    // dynamic_cast answers, found once for its concrete class and then read from its ComponentType.
    template <class T> T* As() const
    {
        Component* self = const_cast<Component*>(this);
        if (!type_)
        {
            return dynamic_cast<T*>(self);
        }
        const TypeNumber id = ComponentTypeId<std::remove_cv_t<T>>();
        const std::ptrdiff_t offset = type_->Offset(id);
        if (offset == ComponentType::UNKNOWN)
        {
            T* found = dynamic_cast<T*>(self);
            type_->Learn(id, this, found);
            return found;
        }
        return offset == ComponentType::NONE ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(self) + offset);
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
    // Its concrete class's, set when it is attached.
    const ComponentType* type_ = nullptr;
    uint64_t serial_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false; // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

} // namespace engine
