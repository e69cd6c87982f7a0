/*
 * Follows the animator's state name by polling: pages switch only in a frame where the name
 * changed, while the hands move in each update.
 */
#include "game/ui/tutorial_steps.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace game
{

std::string TutorialSteps::shownState() const
{
    return shown;
}

void TutorialSteps::Update()
{
    engine::Animator* a = anim.get();
    std::string state = a ? a->stateName() : std::string();
    // Read before the first bob, so the offset below is added to the resting height and does not
    // pile up.
    if (handBaseY.size() != pages.size())
    {
        handBaseY.clear();
        for (const Page& p : pages)
        {
            handBaseY.push_back(p.hand ? p.hand->anchoredPosition.y : 0.0f);
        }
    }
    if (state != shown)
    {
        shown = state;
        time = 0.0f;
        for (const Page& p : pages)
        {
            if (auto* o = p.page.get())
            {
                o->SetActive(p.state == state);
            }
        }
    }
    time += engine::Time::deltaTime();
    for (size_t i = 0; i < pages.size(); ++i)
    {
        if (auto* hand = pages[i].hand.get())
        {
            // The absolute sine keeps the hand between its base and 18 above it, one bounce about
            // every 0.79 s.
            hand->anchoredPosition.y = handBaseY[i] + bobHeight * std::abs(std::sin(time * 4.0f));
        }
    }
}

} // namespace game
