#pragma once
// Toggles of which at most one is on (exactly one unless allowSwitchOff):
// turning one on turns the others off.
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <vector>

namespace engine
{

class Toggle;

class ToggleGroup : public Component
{
  public:
    // Whether clicking the toggle that is on may turn it off, leaving none on.
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The toggles of the group that are on (at most one, unless set otherwise without notice).
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();
    const std::vector<Ref<Toggle>>& toggles() const
    {
        return toggles_;
    }

  private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // `toggle` was turned on: the others go off.
    void NotifyToggleOn(Toggle& toggle);

    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine
