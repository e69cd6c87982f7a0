#pragma once
// What the event system tells a widget about one pointer (a finger, or the
// mouse), and the handler interfaces a component implements to hear it.
// A component may implement any of them beside being a Component; the
// event system looks for them on the object under the pointer and then up
// its parents, and calls every handler of that kind on the first object
// that has one.
//
// These are the canvas's pointer events. Scene objects with a collider get
// Behaviour::OnPointerDown / OnPointerDrag / OnPointerUp instead.
#include "engine/core/vec.h"

namespace engine
{

struct PointerEvent
{
    // pointerId of the mouse; fingers use their finger id.
    static constexpr int MOUSE = -1;

    int pointerId = MOUSE;
    // Screen pixels from the top-left, y down.
    Vec2 position;
    // Movement since the previous event of this pointer.
    Vec2 delta;
    // Where the pointer went down.
    Vec2 pressPosition;
    // A drag has begun (it moved beyond the event system's threshold).
    bool dragging = false;
    // The platform took the pointer away (a release that clicks nothing).
    bool canceled = false;
};

// Pressed on the widget, and released again (wherever the pointer is then,
// also when a drag of another widget took the press over).
class PointerPressHandler
{
  public:
    virtual ~PointerPressHandler() = default;
    virtual void OnPointerPress(const PointerEvent& event) = 0;
    virtual void OnPointerRelease(const PointerEvent& event) = 0;
};

// Pressed and released on the same widget without a drag taking it over.
class PointerClickHandler
{
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// A drag that began on the widget (or on a child without a drag handler of
// its own). It stays with the widget until the pointer is released, wherever
// the pointer goes; nothing behind the canvas sees it.
class DragHandler
{
  public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

} // namespace engine
