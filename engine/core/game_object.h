#pragma once
// A scene object: name, tag, layer, active flag, a transform, components and
// children. Objects are made by the runtime (CreateObject, templates, scene
// builders) and destroyed through it, at the end of the frame.
#include "engine/core/component.h"
#include "engine/core/transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine
{

class Runtime;

class GameObject
{
  public:
    GameObject(Runtime& runtime, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const
    {
        return name_;
    }
    void SetName(std::string name)
    {
        name_ = std::move(name);
    }
    const std::string& tag() const
    {
        return tag_;
    }
    void SetTag(std::string tag)
    {
        tag_ = std::move(tag);
    }
    bool CompareTag(std::string_view tag) const
    {
        return tag_ == tag;
    }
    int layer() const
    {
        return layer_;
    }
    void SetLayer(int layer);

    bool activeSelf() const
    {
        return activeSelf_;
    }
    // Active itself and every parent active.
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform()
    {
        return transform_;
    }
    const Transform& transform() const
    {
        return transform_;
    }
    GameObject* parent() const
    {
        return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
    }
    Runtime& runtime() const
    {
        return runtime_;
    }
    // Its place in the order objects were made in its run.
    uint64_t serial() const
    {
        return serial_;
    }

    bool IsDestroyed() const
    {
        return destroyed_;
    }
    std::weak_ptr<const bool> AliveToken() const
    {
        return alive_;
    }

    template <class T, class... Args> T& AddComponent(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }

    // First component of type T or a type derived from it.
    template <class T> T* GetComponent() const
    {
        for (const auto& c : components_)
        {
            if (!c->IsDestroyed())
            {
                if (auto* t = c->template As<T>())
                {
                    return t;
                }
            }
        }
        return nullptr;
    }
    // First component whose type is exactly T, not a subclass.
    template <class T> T* GetComponentExact() const
    {
        for (const auto& c : components_)
        {
            const Component& component = *c;
            if (!component.IsDestroyed() && typeid(component) == typeid(T))
            {
                return static_cast<T*>(c.get());
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : components_)
        {
            if (!c->IsDestroyed())
            {
                if (auto* t = c->template As<T>())
                {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    // Depth first, this object included; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy())
        {
            return nullptr;
        }
        if (T* t = GetComponent<T>())
        {
            return t;
        }
        for (Transform* child : transform_.children())
        {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
            {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o != nullptr; o = o->parent())
        {
            if (T* t = o->GetComponent<T>())
            {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const
    {
        return components_;
    }

    // Calls the named operation on every behaviour of this object that
    // publishes it; returns how many did.
    int CallOperation(std::string_view name);
    // Delivers a message with an argument to every behaviour of this object
    // that takes it. With requireReceiver, no receiver writes an error line.
    int Deliver(std::string_view message, int argument, bool requireReceiver = false);

  private:
    friend class Runtime;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void HierarchyChanged();
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy())
        {
            return;
        }
        for (T* t : GetComponents<T>())
        {
            out.push_back(t);
        }
        for (Transform* child : transform_.children())
        {
            child->gameObject().CollectInChildren<T>(out, includeInactive);
        }
    }

    Runtime& runtime_;
    uint64_t serial_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool built_ = false;      // its builder has finished; lifecycle steps may run
    bool destroyed_ = false;  // marked; freed at the end of the frame
    bool persistent_ = false; // survives scene changes (roots only)
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

} // namespace engine
