#pragma once
// A selectable that runs its click actions when a press that began on it
// is released on it (and no drag of a widget around it took the press).
// A button that is not interactable shows its disabled look and ignores
// clicks, but still keeps the press from the game behind it.
#include "engine/ui/selectable.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{

class GameObject;

class Button : public Selectable, public PointerClickHandler
{
  public:
    std::vector<std::function<void()>> onClick;

    // Adds a click action that calls a named operation of the object's
    // behaviours (nothing once the object is gone).
    void AddOperation(GameObject& target, std::string operation);

    // Runs the click actions as a click would (when interactable).
    void Press();

    void OnPointerClick(const PointerEvent& event) override;
};

} // namespace engine
