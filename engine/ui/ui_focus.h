#pragma once
// Which widget is selected, and the typing for it: a press selects what it lands on (an input field takes the
// keyboard focus that way, and loses it with a press anywhere else); the focused text field gets the frame's
// typing, and the platform is told whether a field wants typing (a screen keyboard). The event system keeps one.
#include "engine/core/ref.h"

namespace engine
{

class InputSystem;
class Selectable;

class UiFocus
{
  public:
    Selectable* selected() const
    {
        return selected_.get();
    }
    // Selects (nullptr: deselects); the old one hears OnDeselect, the new one OnSelect.
    void SetSelected(Selectable* selectable);
    // A selected widget that is no longer active and enabled is deselected.
    void DropIfGone();
    // Hands the focused text field the frame's typing.
    void DeliverTyping(InputSystem& input);

  private:
    Ref<Selectable> selected_;
};

} // namespace engine
