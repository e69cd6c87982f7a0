#pragma once
// Turns the map's vertical scroll view into pages. A released drag snaps to
// a whole page, moving at most one page and never beyond the farthest page
// the player has unlocked; the page is remembered across visits
// ("MapPosition"); and ScrollTo glides slowly to the farthest page, then
// runs an action once (the map's unlock sequence waits on it).
//
// Page p is the vertical normalised position p / (fragmentCount - 1): page 0
// is the bottom of the content, the last page its top.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <functional>

namespace engine
{
class ScrollView;
}

namespace game
{

class ScrollController : public engine::Behaviour
{
  public:
    // Levels on one page of the map (one level set).
    static constexpr int LEVELS_PER_PAGE = 30;
    // Glide speeds in normalised units per second: after a drag, and towards a door to unlock.
    static constexpr float SNAP_SPEED = 1.0f;
    static constexpr float UNLOCK_SPEED = 0.25f;

    int fragmentCount = 4;
    // The scroll view of the same object; taken when the scene starts.
    engine::Ref<engine::ScrollView> scrollRect;
    bool isScrolling = false;
    float target = 0.0f;
    int targetId = 0;
    float scrollSpeed = SNAP_SPEED;
    std::function<void()> toogleActionAfterScroll;

    // The page that shows a level: levels 1-30 page 0, 31-60 page 1, 61-90
    // page 2, anything after level 90 page 3.
    static int PageOf(int level);

    // Glides to the farthest unlocked page, then runs `action` once. A glide
    // under way keeps its own page; the action then runs when it ends.
    void ScrollTo(std::function<void()> action);
    // The view reports the end of a drag: snap to a page.
    void OnEndDrag();

    // The current page.
    int currentPosition() const
    {
        return _currentPosition;
    }

    void Start() override;
    void Update() override;

  private:
    int GetMaxPosition() const;
    void SetPosition(int position);
    // Clamped to 0 .. GetMaxPosition().
    void currentPosition(int value);
    void GlideTo(int page, float speed);
    float PageSpacing() const;

    int _currentPosition = 0;
};

} // namespace game
