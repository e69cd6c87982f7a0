#pragma once
// The rectangle of a widget: anchors (fractions of the parent's rectangle
// the widget's corners hang from), pivot, size and anchored position.
//
// Canvas units are reference pixels (the canvas is 1280 × 720 of them
// however large the window is), x right and y up. Each rect transform has
// its own local space with the origin at its pivot; its children are laid
// out in the rectangle rect() of that space. The object's transform adds
// only its local scale (x and y), about the pivot, so a panel can grow open;
// its position and angles play no part in the layout.
//
// Every object under a canvas that takes part in the layout carries one; an
// object without one passes its parent's rectangle on unchanged.
#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/render/renderer.h"

namespace engine
{

class Canvas;

// An axis-aligned rectangle in canvas units: (x, y) is the lower-left corner.
struct UiRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 min() const
    {
        return {x, y};
    }
    Vec2 max() const
    {
        return {x + width, y + height};
    }
    Vec2 size() const
    {
        return {width, height};
    }
    Vec2 center() const
    {
        return {x + width * 0.5f, y + height * 0.5f};
    }
    bool Contains(Vec2 p) const
    {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const UiRect&) const = default;
};

// Scales and shifts each axis on its own: canvas layouts do not turn.
struct UiMap
{
    Vec2 scale{1.0f, 1.0f};
    Vec2 offset;

    Vec2 Apply(Vec2 p) const
    {
        return {p.x * scale.x + offset.x, p.y * scale.y + offset.y};
    }
    // The point that Apply maps to `p` (a zero scale maps everything onto the offset).
    Vec2 Inverse(Vec2 p) const;
    // This map after `inner`.
    UiMap operator*(const UiMap& inner) const
    {
        return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, Apply(inner.offset)};
    }
    // The image of a rectangle, with its corners sorted (a flipped axis stays a proper rectangle).
    UiRect Apply(const UiRect& r) const;
};

class RectTransform : public Component
{
  public:
    enum class Axis
    {
        HORIZONTAL,
        VERTICAL
    };

    // Lower-left and upper-right anchors as fractions of the parent's rectangle.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of the rectangle (fractions of its size) placed at the anchored position.
    Vec2 pivot{0.5f, 0.5f};
    // From the anchors' reference point (between the anchors, by the pivot) to the pivot.
    Vec2 anchoredPosition;
    // The size beyond the distance between the anchors (the size itself when they meet).
    Vec2 sizeDelta{100.0f, 100.0f};

    void SetAnchors(Vec2 min, Vec2 max)
    {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent, kept the given margins inside its edges.
    void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    // Makes the rectangle this wide or tall with the anchors as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vec2 size);

    // The rectangle in its own local space (relative to the pivot).
    UiRect rect() const;
    Vec2 size() const
    {
        return rect().size();
    }
    float width() const
    {
        return rect().width;
    }
    float height() const
    {
        return rect().height;
    }
    // The rectangle in its parent's local space, scale applied.
    UiRect rectInParent() const;
    // The rectangle on its canvas: canvas units, origin at the canvas's lower-left corner.
    UiRect canvasRect() const;
    // The rectangle on the screen in pixels (top-left origin), for the current screen size.
    RectF screenRect() const;

    // Screen pixels per local unit (the canvas's scale times the scales above), vertically.
    float screenScale() const;

    // A screen point in this rectangle's local space, and back.
    Vec2 ScreenToLocalPoint(Vec2 screen) const;
    Vec2 LocalToScreenPoint(Vec2 local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // The nearest rect transform above it, or nullptr.
    RectTransform* parentRect() const;
    // The canvas it belongs to (its own object's or the nearest above), or nullptr.
    Canvas* canvas() const;

    // The layout step. Given the parent's rectangle (in the parent's local
    // space) and the map from that space outwards, this rectangle in its
    // own local space and the map from its local space outwards.
    struct Placement
    {
        UiRect rect;
        UiMap toOuter;
    };
    Placement PlaceIn(const UiRect& parentRect, const UiMap& parentToOuter) const;

  private:
    // Outwards to the screen (pixels) or to the canvas (canvas units).
    Placement Resolve(bool toScreen) const;
    UiRect ParentRect() const;
};

} // namespace engine
