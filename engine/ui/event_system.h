#pragma once
// Answers whether the pointer, or a given finger, is over the user
// interface, and delivers clicks to UI elements: a press that begins on an
// element and is released on it clicks it. Presses on the UI never reach
// the game's tap handling when it asks first.
#include "engine/core/system.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine
{

class UiElement;

class EventSystem : public System
{
  public:
    // The run's event system, or nullptr when the scene has no UI.
    static EventSystem* current();
    // Adds one to the run (with the input system before it) unless it has one.
    static EventSystem& Ensure();

    // Over an active element: the primary pointer (fingerId < 0) or that finger.
    bool IsPointerOverUi(int fingerId = -1) const;
    // The topmost active element under a screen point, or nullptr.
    UiElement* ElementAt(Vec2 screen) const;

    void FrameBegin() override;

  private:
    Ref<UiElement> pressed_;
};

} // namespace engine
