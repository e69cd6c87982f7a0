/*
 * Turns anchors, pivot and size into rectangles by walking up the object tree. Resolve() climbs to
 * the nearest rect transform or canvas, and on the way back down PlaceIn() joins the scale and
 * shift of each level into one map, to canvas units or to screen pixels. The queries apply that
 * map, or its inverse, to a rectangle or a point. No result is kept here, so a changed anchor
 * shows in the next query.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Where a rect transform outside any canvas is laid out: a default canvas.
UiRect ReferenceRect()
{
    const float w = static_cast<float>(Screen::REFERENCE_WIDTH);
    const float h = static_cast<float>(Screen::REFERENCE_HEIGHT);
    return {-w * 0.5f, -h * 0.5f, w, h};
}

UiMap RootMap(const Canvas* canvas, bool toScreen)
{
    if (canvas)
    {
        if (toScreen)
        {
            return canvas->RootToScreen(Screen::viewport());
        }
        UiRect r = canvas->rootRect();
        // Moves the lower-left corner of the root rectangle to (0, 0): with r.x = -640, x = -640
        // becomes 0.
        return {{1.0f, 1.0f}, {-r.x, -r.y}};
    }
    UiRect r = ReferenceRect();
    if (!toScreen)
    {
        return {{1.0f, 1.0f}, {-r.x, -r.y}};
    }
    Viewport vp = Screen::viewport();
    float s = vp.scale();
    // The negative y scale turns y up into y down. The top edge, y = r.y + r.height, lands on
    // vp.y, and the bottom edge r.height * s pixels below it.
    return {{s, -s}, {vp.x - r.x * s, vp.y + (r.y + r.height) * s}};
}

float AxisOf(Vec2 v, RectTransform::Axis axis)
{
    return axis == RectTransform::Axis::HORIZONTAL ? v.x : v.y;
}
} // namespace

Vec2 UiMap::Inverse(Vec2 p) const
{
    return {scale.x != 0.0f ? (p.x - offset.x) / scale.x : 0.0f, scale.y != 0.0f ? (p.y - offset.y) / scale.y : 0.0f};
}

UiRect UiMap::Apply(const UiRect& r) const
{
    Vec2 a = Apply(r.min());
    Vec2 b = Apply(r.max());
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::Stretch(float left, float bottom, float right, float top)
{
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    // In a parent 200 wide, margins of 10 left and 30 right give sizeDelta.x = -40 and a width of
    // 160; the shift of -10 puts the span at 10 to 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    Vec2 parent = ParentRect().size();
    // The part of the size that the anchors already give. Anchors 0.25 to 0.75 in a parent 200
    // wide spread 100, so a size of 120 stores a sizeDelta of 20. With spread anchors, a later
    // resize of the parent changes the size again.
    float spread = AxisOf(anchorMax - anchorMin, axis) * AxisOf(parent, axis);
    if (axis == Axis::HORIZONTAL)
    {
        sizeDelta.x = size - spread;
    }
    else
    {
        sizeDelta.y = size - spread;
    }
}

void RectTransform::SetSize(Vec2 size)
{
    SetSizeWithCurrentAnchors(Axis::HORIZONTAL, size.x);
    SetSizeWithCurrentAnchors(Axis::VERTICAL, size.y);
}

RectTransform::Placement RectTransform::PlaceIn(const UiRect& parentRect, const UiMap& parentToOuter) const
{
    const Vec2 pmin = parentRect.min();
    const Vec2 psize = parentRect.size();
    const Vec2 amin{pmin.x + anchorMin.x * psize.x, pmin.y + anchorMin.y * psize.y};
    const Vec2 amax{pmin.x + anchorMax.x * psize.x, pmin.y + anchorMax.y * psize.y};
    const Vec2 size = (amax - amin) + sizeDelta;
    const Vec2 reference{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
    const Vec3 scale = transform().localScale();
    const UiMap local{{scale.x, scale.y}, reference + anchoredPosition};
    // The rectangle lies around the pivot at the origin: width 50 with pivot.x = 0.2 runs from -10
    // to 40. Scale goes into the map alone, so children are laid out in the unscaled size and then
    // scaled about this pivot.
    return {{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}, parentToOuter * local};
}

RectTransform::Placement RectTransform::Resolve(bool toScreen) const
{
    // A canvas on the object itself overrides its anchors, size and scale.
    if (Canvas* own = gameObject().GetComponent<Canvas>())
    {
        return {own->rootRect(), RootMap(own, toScreen)};
    }
    // An object with neither component is stepped over, and its scale with it.
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
    {
        if (RectTransform* parent = p->GetComponent<RectTransform>())
        {
            Placement outer = parent->Resolve(toScreen);
            return PlaceIn(outer.rect, outer.toOuter);
        }
        if (Canvas* c = p->GetComponent<Canvas>())
        {
            return PlaceIn(c->rootRect(), RootMap(c, toScreen));
        }
    }
    return PlaceIn(ReferenceRect(), RootMap(nullptr, toScreen));
}

// Must choose the same ancestor as Resolve(), or rect() and screenRect() would describe different
// layouts.
UiRect RectTransform::ParentRect() const
{
    if (Canvas* own = gameObject().GetComponent<Canvas>())
    {
        return own->rootRect();
    }
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
    {
        if (RectTransform* parent = p->GetComponent<RectTransform>())
        {
            return parent->rect();
        }
        if (Canvas* c = p->GetComponent<Canvas>())
        {
            return c->rootRect();
        }
    }
    return ReferenceRect();
}

UiRect RectTransform::rect() const
{
    if (Canvas* own = gameObject().GetComponent<Canvas>())
    {
        return own->rootRect();
    }
    return PlaceIn(ParentRect(), {}).rect;
}

UiRect RectTransform::rectInParent() const
{
    if (gameObject().GetComponent<Canvas>())
    {
        return rect();
    }
    Placement p = PlaceIn(ParentRect(), {});
    return p.toOuter.Apply(p.rect);
}

UiRect RectTransform::canvasRect() const
{
    Placement p = Resolve(false);
    return p.toOuter.Apply(p.rect);
}

RectF RectTransform::screenRect() const
{
    Placement p = Resolve(true);
    UiRect r = p.toOuter.Apply(p.rect);
    return {r.x, r.y, r.width, r.height};
}

float RectTransform::screenScale() const
{
    // Negative where y is flipped for the screen, hence the absolute value.
    return std::fabs(Resolve(true).toOuter.scale.y);
}

Vec2 RectTransform::ScreenToLocalPoint(Vec2 screen) const
{
    return Resolve(true).toOuter.Inverse(screen);
}

Vec2 RectTransform::LocalToScreenPoint(Vec2 local) const
{
    return Resolve(true).toOuter.Apply(local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const
{
    return screenRect().Contains(screen);
}

// Passes over a canvas that has no rect transform, where ParentRect() would stop and use its root
// rectangle.
RectTransform* RectTransform::parentRect() const
{
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
    {
        if (RectTransform* parent = p->GetComponent<RectTransform>())
        {
            return parent;
        }
    }
    return nullptr;
}

Canvas* RectTransform::canvas() const
{
    for (const GameObject* p = &gameObject(); p; p = p->parent())
    {
        if (Canvas* c = p->GetComponent<Canvas>())
        {
            return c;
        }
    }
    return nullptr;
}

} // namespace engine
