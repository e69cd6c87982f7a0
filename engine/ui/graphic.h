#pragma once
// A widget that draws something in its rectangle: the base of UiImage and
// UiText. A selectable tints its target graphic (and swaps an image's
// sprite) for its state; that tint is kept apart from `color`, so game code
// may set the colour freely.
#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/renderer.h"

namespace engine
{

class RectTransform;

// What the canvas hands a graphic to draw itself.
struct CanvasDrawContext
{
    Renderer& renderer;
    // The graphic's rectangle in screen pixels.
    RectF rect;
    // The drawing is clipped to this (the renderer's clip is already set to it).
    RectF clip;
    // Screen pixels per canvas unit at this widget (canvas scale times the local scales above).
    float scale = 1.0f;
    // Canvas groups above, multiplied.
    float alpha = 1.0f;
};

class Graphic : public Component
{
  public:
    Color color = Color::White();
    // Whether it catches the pointer (and keeps it from the game behind it).
    bool raycastTarget = true;

    // `color` times the state tint, as drawn.
    Color drawColor() const;
    Color stateTint() const
    {
        return stateTint_;
    }
    // Set by the selectable that targets this graphic.
    void SetStateTint(Color tint)
    {
        stateTint_ = tint;
    }

    RectTransform* rectTransform() const;

    virtual void Draw(const CanvasDrawContext& context) = 0;

  private:
    Color stateTint_ = Color::White();
};

// Colours multiplied channel by channel.
inline Color Multiply(Color a, Color b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace engine
