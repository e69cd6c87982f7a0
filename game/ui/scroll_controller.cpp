/*
 * Moves the map's scroll view between pages by gliding its normalised position. OnEndDrag and
 * ScrollTo pick a page and GlideTo records it; Update then does the moving, stores the page on
 * arrival and runs the waiting action. _currentPosition is the logical page, held within the
 * unlocked range, and can differ from what the view shows until a glide ends.
 */
#include "game/ui/scroll_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/scroll_view.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
constexpr float ARRIVED = 0.001f;
// A release this far from the page (in page-count units) turns the page.
constexpr float TURN_THRESHOLD = 0.1f;
constexpr int LAST_PAGE = 3;
} // namespace

int ScrollController::PageOf(int level)
{
    // Level 30 gives 29 / 30 = 0 and level 31 gives 30 / 30 = 1. The clamp keeps level 0 on page 0
    // and high levels on the last page.
    return std::clamp((level - 1) / LEVELS_PER_PAGE, 0, LAST_PAGE);
}

int ScrollController::GetMaxPosition() const
{
    return PageOf(Attributes::storedHighestLevel());
}

float ScrollController::PageSpacing() const
{
    // Four fragments give a spacing of 1/3. The lower bound of 1 avoids dividing by zero when
    // there is a single fragment.
    return 1.0f / static_cast<float>(std::max(1, fragmentCount - 1));
}

void ScrollController::currentPosition(int value)
{
    _currentPosition = std::clamp(value, 0, GetMaxPosition());
}

void ScrollController::Start()
{
    scrollRect = gameObject().GetComponent<engine::ScrollView>();
    if (engine::ScrollView* view = scrollRect.get())
    {
        view->onEndDrag.push_back([self = engine::Ref<ScrollController>(this)] {
            if (ScrollController* s = self.get())
            {
                s->OnEndDrag();
            }
        });
    }
    auto* store = engine::ServiceOf<engine::KeyValueStore>(*this);
    SetPosition(store ? store->GetInt(Strings::MAP_POSITION, 0) : 0);
}

void ScrollController::SetPosition(int position)
{
    // A stored page beyond the farthest unlocked one shows as stored (the next
    // drag or glide brings it back); one outside the map (a damaged store)
    // would show nothing but empty space, so the view stays within the map.
    if (engine::ScrollView* view = scrollRect.get())
    {
        const int shown = std::clamp(position, 0, std::max(0, fragmentCount - 1));
        view->SetVerticalNormalizedPosition(static_cast<float>(shown) * PageSpacing());
    }
    currentPosition(position);
}

void ScrollController::GlideTo(int page, float speed)
{
    // Only records the glide, so it can be asked for before Start has found the scroll view;
    // Update waits until there is one.
    isScrolling = true;
    scrollSpeed = speed;
    targetId = page;
    target = static_cast<float>(page) * PageSpacing();
}

void ScrollController::ScrollTo(std::function<void()> action)
{
    // Replaces an action still waiting from an earlier call.
    toogleActionAfterScroll = std::move(action);
    if (!isScrolling)
    {
        GlideTo(GetMaxPosition(), UNLOCK_SPEED);
    }
}

void ScrollController::OnEndDrag()
{
    engine::ScrollView* view = scrollRect.get();
    if (!view)
    {
        return;
    }
    // The glide below moves the page; the view's own coasting would fight it.
    view->StopMovement();
    // With 4 fragments, a release at 0.40 from page 1 (0.333) gives about 0.27, enough to turn to
    // page 2 if it is unlocked. At the farthest page the clamp keeps the page, and the glide
    // brings the view back.
    const float d = (view->verticalNormalizedPosition() - static_cast<float>(_currentPosition) * PageSpacing()) *
                    static_cast<float>(fragmentCount);
    if (d > TURN_THRESHOLD)
    {
        currentPosition(_currentPosition + 1);
    }
    else if (d < -TURN_THRESHOLD)
    {
        currentPosition(_currentPosition - 1);
    }
    // A glide under way is left alone, and its arrival sets the page from targetId, overriding the
    // turn made here.
    if (!isScrolling)
    {
        GlideTo(_currentPosition, SNAP_SPEED);
    }
}

void ScrollController::Update()
{
    engine::ScrollView* view = scrollRect.get();
    if (!isScrolling || !view)
    {
        return;
    }
    const float now = view->verticalNormalizedPosition();
    const float step = engine::Time::deltaTime() * scrollSpeed;
    // Lands exactly on the target when it is within one step, so the view cannot overshoot and
    // swing back. At UNLOCK_SPEED one page of 1/3 takes about 1.3 seconds.
    const float moved = std::fabs(target - now) <= step ? target : now + std::copysign(step, target - now);
    view->SetVerticalNormalizedPosition(moved);
    if (std::fabs(target - moved) >= ARRIVED)
    {
        return;
    }
    view->SetVerticalNormalizedPosition(target);
    currentPosition(targetId);
    isScrolling = false;
    if (auto* store = engine::ServiceOf<engine::KeyValueStore>(*this))
    {
        store->SetInt(Strings::MAP_POSITION, _currentPosition);
    }
    if (toogleActionAfterScroll)
    {
        // The action is taken out and the member cleared before the call, so an action that calls
        // ScrollTo can set a new one without losing it, and this one runs once.
        auto action = std::move(toogleActionAfterScroll);
        toogleActionAfterScroll = nullptr;
        action();
    }
}

} // namespace game
