/*
 * Links a component to its object's transform and reports enabled changes to the runtime; without
 * an owner, only the flag changes.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine
{

Transform& Component::transform() const
{
    return owner_->transform();
}

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
    {
        return;
    }
    enabled_ = enabled;
    if (owner_)
    {
        owner_->runtime().RefreshComponent(*this);
    }
}

} // namespace engine
