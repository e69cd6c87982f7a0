/*
 * Holds an on/off value and passes a change to the graphic, the group and the listeners, in that
 * order. Both setters and the click end in Set, where the group's rule may refuse a switch-off.
 */
#include "engine/ui/toggle.h"

#include "engine/core/runtime.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace engine
{

void Toggle::SetIsOn(bool on)
{
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    Set(on, false);
}

void Toggle::Set(bool on, bool notify)
{
    ToggleGroup* g = group_.get();
    // The last toggle on in a group that must keep one stays on.
    if (!on && isOn_ && g && !g->allowSwitchOff && g->ActiveToggles().size() <= 1)
    {
        ShowGraphic();
        return;
    }
    const bool changed = on != isOn_;
    // Must be stored before the group is told. While this toggle and the old one both count as on,
    // ActiveToggles returns two, so the old one passes the keep-one test above and can go off.
    isOn_ = on;
    ShowGraphic();
    if (on && g && changed)
    {
        g->NotifyToggleOn(*this);
    }
    if (changed && notify)
    {
        // Copied so that a listener may add or remove entries while the loop runs.
        auto listeners = onValueChanged;
        for (auto& listener : listeners)
        {
            if (listener)
            {
                Runtime::Guard("Toggle value changed", [&] { listener(on); });
            }
        }
    }
}

void Toggle::ShowGraphic()
{
    if (Graphic* g = graphic.get())
    {
        g->SetEnabled(isOn_);
    }
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (ToggleGroup* old = group_.get())
    {
        old->Unregister(*this);
    }
    group_ = group;
    if (group)
    {
        group->Register(*this);
        if (isOn_)
        {
            group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::OnPointerClick(const PointerEvent& event)
{
    (void)event;
    if (IsInteractable())
    {
        SetIsOn(!isOn_);
    }
}

void Toggle::OnDestroy()
{
    if (ToggleGroup* g = group_.get())
    {
        g->Unregister(*this);
    }
}

} // namespace engine
