/*
 * Keeps a scene object's state and components, and passes changes in activity, hierarchy or
 * attachment to the runtime. Named operations and messages go through the component list in
 * attachment order, reaching each undestroyed behaviour that registered the name.
 */
#include "engine/core/game_object.h"

#include "engine/core/behaviour.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine
{

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(runtime), name_(std::move(name)), transform_(*this)
{
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer >= Layers::COUNT)
    {
        Log::Error("Layer out of range on '" + name_ + "': " + std::to_string(layer));
        return;
    }
    if (layer != layer_)
    {
        layer_ = layer;
        // Colliders are filtered by their object's layer: the physics world refilters what is listed.
        transform_.MarkChanged();
    }
}

bool GameObject::activeInHierarchy() const
{
    // One inactive ancestor is enough to make the whole branch below it inactive.
    for (const GameObject* o = this; o != nullptr; o = o->parent())
    {
        if (!o->activeSelf_)
        {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active)
{
    if (activeSelf_ == active)
    {
        return;
    }
    // Stored before the refresh, so that the runtime sees the new state when it walks the
    // hierarchy.
    activeSelf_ = active;
    runtime_.Refresh(*this);
}

void GameObject::HierarchyChanged()
{
    runtime_.Refresh(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    component->owner_ = this;
    Component& c = *component;
    // Through the reference, typeid gives the concrete class, not Component, so objects of one
    // class share a table.
    c.type_ = &ComponentType::Of(typeid(c));
    static uint64_t nextSerial = 0;
    c.serial_ = nextSerial++;
    components_.push_back(std::move(component));
    // Comes last: owner, type and serial are set and the object owns the component by now. The
    // reference outlives the move because only the unique_ptr moved.
    runtime_.RegisterComponent(c);
}

int GameObject::CallOperation(std::string_view name)
{
    int called = 0;
    // Indexed: an operation may add components.
    for (size_t i = 0; i < components_.size(); ++i)
    {
        auto* b = components_[i]->As<Behaviour>();
        if (b && !b->IsDestroyed() && b->Publishes(name))
        {
            Runtime::Guard("Operation", [&] { b->Call(name); });
            // Counts behaviours that publish the name; Call's own result is not used.
            ++called;
        }
    }
    return called;
}

int GameObject::Deliver(std::string_view message, int argument, bool requireReceiver)
{
    int received = 0;
    // The size is read again each pass, so a component added by a handler is also asked.
    for (size_t i = 0; i < components_.size(); ++i)
    {
        auto* b = components_[i]->As<Behaviour>();
        if (b && !b->IsDestroyed() && b->TakesMessage(message))
        {
            Runtime::Guard("Message", [&] { b->Deliver(message, argument); });
            ++received;
        }
    }
    if (received == 0 && requireReceiver)
    {
        Log::Error("Message '" + std::string(message) + "' has no receiver on '" + name_ + "'");
    }
    return received;
}

} // namespace engine
