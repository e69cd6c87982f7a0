#pragma once
// Draws one sprite (or one frame of a sprite sheet) at its object's
// transform. The renderer reads these fields every frame; the animator
// writes `sprite` and `frame`.
#include "engine/core/component.h"
#include "engine/render/color.h"

#include <string>

namespace engine
{

class SpriteRenderer : public Component
{
  public:
    // Resource path of the sprite or sheet, e.g. "Background/Level1/lv1".
    std::string sprite;
    // Frame within a sheet (0 for a single sprite).
    int frame = 0;
    Color color;
    // Higher orders draw on top; equal orders draw in creation order.
    int sortingOrder = 0;
    // A backdrop: drawn over the whole screen (its aspect kept, centred,
    // cropped where the screen is narrower), the letterbox bars included,
    // instead of at its transform. Everything else stays inside the 16:9 view.
    bool coverScreen = false;
};

} // namespace engine
