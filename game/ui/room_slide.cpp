/*
 * Turns the animator's state and progress into one value, shown_, from 0 hidden to 1 in place, and
 * derives the panel's offset, the fade and the tappable state from it on each update.
 */
#include "game/ui/room_slide.h"

#include "engine/anim/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace game
{
namespace
{
float EaseOut(float t)
{
    // Fast at first, then settling: t = 0.5 gives 1 - 0.125 = 0.875, which with a distance of 760
    // leaves the panel 95 units below its place.
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}
} // namespace

void RoomSlide::Start()
{
    if (engine::RectTransform* p = panel.get())
    {
        // The resting height must be read before the first Apply, which moves the panel away from
        // it.
        restY_ = p->anchoredPosition.y;
    }
    Apply();
}

void RoomSlide::Update()
{
    Apply();
}

void RoomSlide::Apply()
{
    engine::Animator* a = animator.get();
    // Without an animator the room counts as fully shown.
    const float t = a ? std::clamp(a->normalizedTime(), 0.0f, 1.0f) : 1.0f;
    if (!a || a->IsInState("Shown"))
    {
        shown_ = 1.0f;
    }
    else if (a->IsInState("SlideIn"))
    {
        shown_ = EaseOut(t);
    }
    else if (a->IsInState("SlideAway"))
    {
        shown_ = 1.0f - t * t;
    }
    else
    {
        shown_ = 0.0f;
    }
    if (engine::RectTransform* p = panel.get())
    {
        p->anchoredPosition.y = restY_ - (1.0f - shown_) * distance;
    }
    if (engine::CanvasGroup* f = fade.get())
    {
        f->alpha = shown_;
        // Chests are not tapped while the room comes or goes.
        f->SetInteractable(shown_ >= 1.0f);
    }
}

} // namespace game
