/*
 * Jumps a horizontal scroll view to either end and shows the back and next buttons according to
 * its position. Back and Next leave the buttons alone; these are refreshed when SetNavButtonState
 * is called for the position change.
 */
#include "game/ui/scroll_util.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/scroll_view.h"

#include <string>

namespace game
{
namespace
{
// Margins around the ends, so a view resting at 0.995 rather than exactly 1 still counts as at the
// end.
constexpr float START = 0.01f;
constexpr float END = 0.99f;

const char* YesNo(bool value)
{
    return value ? "True" : "False";
}
} // namespace

void ScrollUtil::Back()
{
    if (engine::ScrollView* view = scroll.get())
    {
        view->SetHorizontalNormalizedPosition(0.0f);
    }
}

void ScrollUtil::Next()
{
    if (engine::ScrollView* view = scroll.get())
    {
        view->SetHorizontalNormalizedPosition(1.0f);
    }
}

void ScrollUtil::SetNavButtonState()
{
    engine::ScrollView* view = scroll.get();
    if (!view)
    {
        return;
    }
    const float position = view->horizontalNormalizedPosition();
    engine::Log::Info(std::to_string(position));
    engine::Log::Info(YesNo(position < START));
    engine::Log::Info(YesNo(position > END));
    // In the middle, say at 0.5, both buttons show; at 0 only next does, and at 1 only back.
    if (engine::GameObject* back = backButton.get())
    {
        back->SetActive(position > START);
    }
    if (engine::GameObject* next = nextButton.get())
    {
        next->SetActive(position < END);
    }
}

} // namespace game
