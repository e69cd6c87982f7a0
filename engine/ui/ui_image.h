#pragma once
// A picture in a widget's rectangle: a sprite by resource path, tinted by
// its colour, stretched to the rectangle, or nine-sliced when the sprite
// has a border (corners keep their size). Without a sprite it fills the
// rectangle with its colour (veils, plain panels, bars).
//
// A sprite's pixels count at 100 per world unit, as the world draws them
// at the reference resolution: a 240-pixel button sprite of 200 pixels per
// unit is 120 canvas units at its native size, and its border shrinks the
// same way (divided again by pixelsPerUnitMultiplier).
//
// (Named apart from engine::Image, the pixel buffer of the renderer.)
#include "engine/ui/graphic.h"

#include <string>

namespace engine
{

class UiImage : public Graphic
{
  public:
    enum class Type
    {
        // Nine-sliced when the sprite has a border, else stretched.
        AUTO,
        SIMPLE,
        SLICED
    };

    std::string sprite;
    int frame = 0;
    Type type = Type::AUTO;
    // Keeps the sprite's proportions inside the rectangle (simple images only).
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1.0f;

    // Canvas units per sprite pixel for a sprite of this many pixels per world unit.
    static constexpr float REFERENCE_PIXELS_PER_UNIT = 100.0f;

    // The sprite drawn now: a selectable's swap for its state, else `sprite`.
    const std::string& activeSprite() const
    {
        return swapSprite_.empty() ? sprite : swapSprite_;
    }
    // Set by the selectable that targets this image; empty goes back to `sprite`.
    void SetSwapSprite(std::string swap)
    {
        swapSprite_ = std::move(swap);
    }
    // Sizes the rectangle to the sprite's frame at its native size.
    void SetNativeSize();

    void Draw(const CanvasDrawContext& context) override;

  private:
    std::string swapSprite_;
};

} // namespace engine
