#pragma once
// A window onto content larger than itself, moved by dragging: vertical,
// horizontal or both. `content` is a direct child of `viewport` (the scroll
// view's own rectangle when none is set; give the viewport a RectMask to
// clip). Positions are normalised: horizontally 0 shows the content's left
// edge and 1 its right edge; vertically 0 shows its bottom and 1 its top.
//
// With movement CLAMPED the content never leaves the viewport's edges;
// content smaller than the viewport stays where its pivot puts it. With
// inertia the content glides on after a release, slowing down; setting a
// position from code stops the glide. Every drag that began on the view
// ends with onEndDrag (the paged map snaps to a page there).
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"

#include <functional>
#include <vector>

namespace engine
{

class ScrollView : public Behaviour, public PointerPressHandler, public DragHandler
{
  public:
    enum class MovementType
    {
        UNRESTRICTED,
        CLAMPED
    };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::CLAMPED;
    bool inertia = true;
    // Fraction of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;

    // After every change of the normalised position, with the new one.
    std::vector<std::function<void(Vec2)>> onValueChanged;
    std::vector<std::function<void()>> onBeginDrag;
    // When a drag of this view ends (the pointer released or taken away).
    std::vector<std::function<void()>> onEndDrag;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const
    {
        return normalizedPosition().x;
    }
    float verticalNormalizedPosition() const
    {
        return normalizedPosition().y;
    }
    void SetHorizontalNormalizedPosition(float position);
    void SetVerticalNormalizedPosition(float position);

    bool isDragging() const
    {
        return dragging_;
    }
    // Canvas units per second.
    Vec2 velocity() const
    {
        return velocity_;
    }
    void StopMovement()
    {
        velocity_ = {};
    }

    // The viewport's rectangle and the content's, both in the viewport's local space.
    UiRect viewBounds() const;
    UiRect contentBounds() const;

    void OnPointerPress(const PointerEvent& event) override;
    void OnPointerRelease(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void Update() override;

  private:
    RectTransform* View() const;
    // Moves the content by `delta` (viewport units) on the enabled axes, clamped; the move made.
    Vec2 MoveContent(Vec2 delta);
    // What must be added to the content's position to bring it back within bounds.
    Vec2 ClampOffset() const;
    // Notes the position as reported before the first change, so that only changes are reported.
    void Baseline();
    void ReportIfMoved();

    bool dragging_ = false;
    int dragPointer_ = PointerEvent::MOUSE;
    Vec2 dragStartPointer_;
    Vec2 dragStartContent_;
    Vec2 lastContentPosition_;
    Vec2 velocity_;
    Vec2 lastReported_;
    bool baselined_ = false;
};

} // namespace engine
