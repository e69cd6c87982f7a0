/*
 * Keeps the member list and switches the other toggles off when one reports itself on. It does so
 * through Toggle::SetIsOn, so their listeners are called as well.
 */
#include "engine/ui/toggle_group.h"

#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine
{

bool ToggleGroup::AnyTogglesOn() const
{
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& t : toggles_)
    {
        if (Toggle* toggle = t.get(); toggle && toggle->isOn())
        {
            on.push_back(toggle);
        }
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff()
{
    const bool old = allowSwitchOff;
    // Toggle::Set refuses to turn off the last toggle while this is false, so it is raised for the
    // loop and then put back.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles())
    {
        t->SetIsOn(false);
    }
    allowSwitchOff = old;
}

void ToggleGroup::Register(Toggle& toggle)
{
    // Dead references are dropped first; the test after that keeps a toggle registered twice to a
    // single entry.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.get() == &toggle; }))
    {
        toggles_.emplace_back(&toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle)
{
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle)
{
    // Copied: turning one off may run game code that changes the group.
    std::vector<Ref<Toggle>> all = toggles_;
    for (const Ref<Toggle>& t : all)
    {
        // Checked anew at each step, since a listener run earlier in the loop may have destroyed
        // or switched this toggle.
        if (Toggle* other = t.get(); other && other != &toggle && other->isOn())
        {
            other->SetIsOn(false);
        }
    }
}

} // namespace engine
