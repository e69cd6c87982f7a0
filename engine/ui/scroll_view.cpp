/*
 * Slides the content under the viewport by writing its anchoredPosition. A drag and the glide
 * after it go through MoveContent(), which drops disabled axes and clamps, while
 * SetNormalizedPosition() works out the shift itself. Update() measures the speed during a drag
 * and spends it as a glide afterwards. Moves end in ReportIfMoved(), which tells the listeners
 * when the normalised position differs from the one last reported; Baseline() has to record the
 * old position before the first move.
 */
#include "engine/ui/scroll_view.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
constexpr float EPSILON = 0.001f;
// Below this speed (canvas units per second) a glide stops.
constexpr float MIN_SPEED = 1.0f;

UiRect Normalised(Vec2 a, Vec2 b)
{
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// One axis of the normalised position: 0 with the content's low edge at the view's.
float Normalise(float viewMin, float viewSize, float contentMin, float contentSize)
{
    const float hidden = contentSize - viewSize;
    if (hidden <= EPSILON)
    {
        // With nothing hidden there is no range to divide by, so the answer is one of the two
        // ends.
        return viewMin > contentMin + EPSILON ? 1.0f : 0.0f;
    }
    // View 0 to 100, content -50 to 250: 50 / 200 = 0.25.
    return (viewMin - contentMin) / hidden;
}

// The shift that brings one axis of the content back within the view.
float ClampAxis(float viewMin, float viewSize, float contentMin, float contentSize, float pivot)
{
    if (contentSize < viewSize)
    {
        // Small content rests by its pivot: 40 in a view of 0 to 100 with pivot 1 goes to 60,
        // against the high edge.
        return viewMin + (viewSize - contentSize) * pivot - contentMin;
    }
    if (contentMin > viewMin)
    {
        return viewMin - contentMin;
    }
    if (contentMin + contentSize < viewMin + viewSize)
    {
        return viewMin + viewSize - (contentMin + contentSize);
    }
    return 0.0f;
}
} // namespace

RectTransform* ScrollView::View() const
{
    if (RectTransform* v = viewport.get())
    {
        return v;
    }
    return gameObject().GetComponent<RectTransform>();
}

UiRect ScrollView::viewBounds() const
{
    RectTransform* v = View();
    return v ? v->rect() : UiRect{};
}

UiRect ScrollView::contentBounds() const
{
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v)
    {
        return {};
    }
    if (c->parentRect() == v)
    {
        return c->rectInParent();
    }
    // Content further down: through the screen.
    RectF s = c->screenRect();
    return Normalised(v->ScreenToLocalPoint({s.x, s.y}), v->ScreenToLocalPoint({s.x + s.width, s.y + s.height}));
}

Vec2 ScrollView::normalizedPosition() const
{
    const UiRect v = viewBounds(), c = contentBounds();
    return {Normalise(v.x, v.width, c.x, c.width), Normalise(v.y, v.height, c.y, c.height)};
}

void ScrollView::SetNormalizedPosition(Vec2 position)
{
    RectTransform* c = content.get();
    if (!c)
    {
        return;
    }
    // Must come before the move; otherwise ReportIfMoved() would take the new position as its
    // baseline and a first change would go unreported.
    Baseline();
    const UiRect v = viewBounds(), b = contentBounds();
    Vec2 shift;
    if (b.width - v.width > EPSILON)
    {
        // Normalise() solved for the content's low edge: position 0.25 with 200 hidden puts it 50
        // below the view's.
        shift.x = (v.x - position.x * (b.width - v.width)) - b.x;
    }
    if (b.height - v.height > EPSILON)
    {
        shift.y = (v.y - position.y * (b.height - v.height)) - b.y;
    }
    c->anchoredPosition += shift;
    velocity_ = {};
    lastContentPosition_ = c->anchoredPosition;
    ReportIfMoved();
}

void ScrollView::SetHorizontalNormalizedPosition(float position)
{
    SetNormalizedPosition({position, normalizedPosition().y});
}

void ScrollView::SetVerticalNormalizedPosition(float position)
{
    SetNormalizedPosition({normalizedPosition().x, position});
}

Vec2 ScrollView::ClampOffset() const
{
    RectTransform* c = content.get();
    if (!c || movementType != MovementType::CLAMPED)
    {
        return {};
    }
    const UiRect v = viewBounds(), b = contentBounds();
    Vec2 offset;
    if (horizontal)
    {
        offset.x = ClampAxis(v.x, v.width, b.x, b.width, c->pivot.x);
    }
    if (vertical)
    {
        offset.y = ClampAxis(v.y, v.height, b.y, b.height, c->pivot.y);
    }
    return offset;
}

Vec2 ScrollView::MoveContent(Vec2 delta)
{
    RectTransform* c = content.get();
    if (!c)
    {
        return {};
    }
    if (!horizontal)
    {
        delta.x = 0.0f;
    }
    if (!vertical)
    {
        delta.y = 0.0f;
    }
    const Vec2 before = c->anchoredPosition;
    c->anchoredPosition += delta;
    // Added after the move because ClampOffset() measures the content where it now stands. With 10
    // left to the edge, a delta of 30 returns 10, which is how Update() notices an edge.
    c->anchoredPosition += ClampOffset();
    return c->anchoredPosition - before;
}

void ScrollView::Baseline()
{
    if (!baselined_)
    {
        baselined_ = true;
        lastReported_ = normalizedPosition();
    }
}

void ScrollView::ReportIfMoved()
{
    Baseline();
    const Vec2 now = normalizedPosition();
    if (now == lastReported_)
    {
        return;
    }
    // Stored before the calls, so a listener that sets the position again is compared with this
    // value. The list is copied so that a listener may add or remove listeners during the loop.
    lastReported_ = now;
    auto listeners = onValueChanged;
    for (auto& listener : listeners)
    {
        if (listener)
        {
            Runtime::Guard("Scroll value changed", [&] { listener(now); });
        }
    }
}

void ScrollView::OnPointerPress(const PointerEvent& event)
{
    (void)event;
    // A touch stops a glide, as a finger on a spinning wheel does.
    velocity_ = {};
}

void ScrollView::OnPointerRelease(const PointerEvent& event)
{
    (void)event;
}

void ScrollView::OnBeginDrag(const PointerEvent& event)
{
    RectTransform* v = View();
    RectTransform* c = content.get();
    // One pointer drags at a time; a second finger is ignored here and by the pointer test in
    // OnDrag().
    if (dragging_ || !v || !c || !isActiveAndEnabled())
    {
        return;
    }
    Baseline();
    dragging_ = true;
    dragPointer_ = event.pointerId;
    // From where the pointer went down, so the threshold's way is not lost.
    dragStartPointer_ = v->ScreenToLocalPoint(event.pressPosition);
    dragStartContent_ = c->anchoredPosition;
    lastContentPosition_ = c->anchoredPosition;
    velocity_ = {};
    auto listeners = onBeginDrag;
    for (auto& listener : listeners)
    {
        if (listener)
        {
            Runtime::Guard("Scroll begin drag", listener);
        }
    }
    OnDrag(event);
}

void ScrollView::OnDrag(const PointerEvent& event)
{
    RectTransform* v = View();
    RectTransform* c = content.get();
    if (!dragging_ || event.pointerId != dragPointer_ || !v || !c)
    {
        return;
    }
    const Vec2 pointer = v->ScreenToLocalPoint(event.position);
    // Measured from the start of the drag, not summed from steps. A pointer 50 along with the
    // content stopped at 20 has to come back past 20 before the content follows, so the grabbed
    // point stays under the finger.
    const Vec2 target = dragStartContent_ + (pointer - dragStartPointer_);
    MoveContent(target - c->anchoredPosition);
    ReportIfMoved();
}

void ScrollView::OnEndDrag(const PointerEvent& event)
{
    if (!dragging_ || event.pointerId != dragPointer_)
    {
        return;
    }
    dragging_ = false;
    if (!inertia || event.canceled)
    {
        velocity_ = {};
    }
    // Called after the speed is settled: a listener that sets a position zeroes velocity_, so no
    // glide carries the content off it.
    auto listeners = onEndDrag;
    for (auto& listener : listeners)
    {
        if (listener)
        {
            Runtime::Guard("Scroll end drag", listener);
        }
    }
}

void ScrollView::Update()
{
    RectTransform* c = content.get();
    if (!c)
    {
        return;
    }
    Baseline();
    const float dt = Time::deltaTime();
    if (dragging_)
    {
        // The speed the content has lately moved at, smoothed over a few frames.
        const Vec2 now = (c->anchoredPosition - lastContentPosition_) / dt;
        // At 60 frames a second k is about 0.17, and frames of 0.1 s or longer take the new speed
        // whole. A finger held still feeds in zeros, so the speed fades before the release.
        const float k = std::min(1.0f, dt * 10.0f);
        velocity_ = velocity_ + (now - velocity_) * k;
        lastContentPosition_ = c->anchoredPosition;
        return;
    }
    if (inertia && (velocity_.x != 0.0f || velocity_.y != 0.0f))
    {
        // The power makes the slowing independent of the frame rate: at 0.135, two half-second
        // frames keep about 0.367 each, which multiplies to 0.135.
        const float keep = std::pow(decelerationRate, dt);
        velocity_ = velocity_ * keep;
        if (std::fabs(velocity_.x) < MIN_SPEED)
        {
            velocity_.x = 0.0f;
        }
        if (std::fabs(velocity_.y) < MIN_SPEED)
        {
            velocity_.y = 0.0f;
        }
        const Vec2 wanted = velocity_ * dt;
        const Vec2 moved = MoveContent(wanted);
        // Stopped by an edge: the glide ends on that axis.
        if (std::fabs(moved.x - wanted.x) > EPSILON)
        {
            velocity_.x = 0.0f;
        }
        if (std::fabs(moved.y - wanted.y) > EPSILON)
        {
            velocity_.y = 0.0f;
        }
        lastContentPosition_ = c->anchoredPosition;
    }
    // Also reached without a glide, so content or a viewport moved or resized by other code is
    // reported here.
    ReportIfMoved();
}

} // namespace engine
