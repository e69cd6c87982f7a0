#pragma once
// A switch: a click flips isOn and reports the new value. Its `graphic`
// (a check mark, a knob) shows while it is on. In a ToggleGroup, turning
// one on turns the others off.
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

#include <functional>
#include <vector>

namespace engine
{

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler
{
  public:
    // Shown while on, hidden while off.
    Ref<Graphic> graphic;
    // Called with the new value after every change (not for the silent setter).
    std::vector<std::function<void(bool)>> onValueChanged;

    bool isOn() const
    {
        return isOn_;
    }
    void SetIsOn(bool on);
    // Sets the value (and the graphic) without calling onValueChanged, as a scene sets its start value.
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const
    {
        return group_.get();
    }
    // Joins a group (nullptr: leaves it). A toggle that is on turns the group's others off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEvent& event) override;
    void OnDestroy() override;

  private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

} // namespace engine
