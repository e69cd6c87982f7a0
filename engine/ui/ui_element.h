#pragma once
// A piece of the user interface the event system can hit: a box around its
// object's position (world units, axis-aligned, scaled with the object)
// that catches presses before the game sees them. A clickable element runs
// its click actions when a press that began on it is released on it.
// Canvas widgets lie above these elements (unless coversCanvases is set).
#include "engine/core/component.h"
#include "engine/core/vec.h"

#include <functional>
#include <vector>

namespace engine
{

class UiElement : public Component
{
  public:
    // Size of the box in world units; the object's position is its centre.
    Vec2 size{1.0f, 1.0f};
    // Whether presses on it count as on the UI (a plain panel blocks too).
    bool blocksPointer = true;
    // Whether it takes clicks; a non-interactable element still blocks.
    bool interactable = true;
    // Tested before the canvases: a blocker over the whole screen (an advert
    // shown over the game) keeps presses from the canvas widgets too.
    bool coversCanvases = false;
    std::vector<std::function<void()>> onClick;

    bool Contains(Vec2 world) const;
    void Click();
};

} // namespace engine
