#pragma once
// Draws one sprite (or one frame of a sprite sheet) at its object's
// transform. The renderer reads these fields every frame; the animator
// sets the sprite and the frame.
#include "engine/core/component.h"
#include "engine/render/color.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine
{

class SpriteRenderer : public Component
{
  public:
    // Resource path of the sprite or sheet, e.g. "Background/Level1/lv1".
    const std::string& sprite() const
    {
        return sprite_;
    }
    void SetSprite(std::string_view sprite)
    {
        sprite_.assign(sprite);
        ++changes_;
    }
    // Frame within a sheet (0 for a single sprite).
    int frame() const
    {
        return frame_;
    }
    void SetFrame(int frame)
    {
        frame_ = frame;
        ++changes_;
    }
    // Counts the calls of SetSprite and SetFrame, so that whoever set the picture can tell cheaply that nobody
    // has changed it since (the animator then has nothing to write).
    uint64_t changes() const
    {
        return changes_;
    }

    Color color;
    // Higher orders draw on top; equal orders draw in creation order.
    int sortingOrder = 0;
    // A backdrop: drawn over the whole screen (its aspect kept, centred,
    // cropped where the screen is narrower), the letterbox bars included,
    // instead of at its transform. Everything else stays inside the 16:9 view.
    bool coverScreen = false;

  private:
    std::string sprite_;
    int frame_ = 0;
    uint64_t changes_ = 0;
};

} // namespace engine
