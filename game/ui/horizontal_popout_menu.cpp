/*
 * Flips a panel between open and closed and eases its width there over the following frames.
 * Toggle changes the state, the pictures and isToggling; Update resizes until the width is close
 * enough, then clears the flag. Start must record the open width and the icon's position before
 * its own toggle, because both serve as targets later.
 */
#include "game/ui/horizontal_popout_menu.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
// Within this many units of its target the panel snaps to it.
constexpr float SNAP = 10.0f;
} // namespace

void HorizontalPopoutMenu::Start()
{
    if (engine::RectTransform* panel = content.get())
    {
        width = panel->width();
    }
    if (engine::UiImage* icon = iconGraphic.get())
    {
        if (engine::RectTransform* rect = icon->rectTransform())
        {
            iconPosition = {rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f};
        }
    }
    if (isOn)
    {
        // Toggle flips isOn, so a menu set open ends up closed.
        Toggle();
    }
}

void HorizontalPopoutMenu::Toggle()
{
    isToggling = true;
    isOn = !isOn;
    if (engine::UiImage* button = targetGraphic.get())
    {
        button->sprite = isOn ? enableSprite : disableSprite;
    }
    if (engine::UiImage* icon = iconGraphic.get())
    {
        if (engine::RectTransform* rect = icon->rectTransform())
        {
            const engine::Vec3 at = isOn ? iconPosition : iconPosition + iconOffset;
            rect->anchoredPosition = {at.x, at.y};
        }
    }
}

void HorizontalPopoutMenu::Update()
{
    engine::RectTransform* panel = content.get();
    if (!isToggling || !panel)
    {
        return;
    }
    const float goal = isOn ? width : panel->height();
    const float now = panel->width();
    if (std::fabs(now - goal) > SNAP)
    {
        // Each frame covers a share of the remaining distance: at speed 10 and a 0.02 s frame that
        // is 0.2, so 200 heading for 100 becomes 180. The clamp keeps a long frame from
        // overshooting.
        const float t = std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
        panel->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::HORIZONTAL, now + (goal - now) * t);
        return;
    }
    panel->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::HORIZONTAL, goal);
    isToggling = false;
}

void HorizontalPopoutMenu::OnPointerClick(const engine::PointerEvent& event)
{
    (void)event;
    Toggle();
}

void HorizontalPopoutMenu::OnBeginDrag(const engine::PointerEvent& event)
{
    (void)event;
}

void HorizontalPopoutMenu::OnDrag(const engine::PointerEvent& event)
{
    (void)event;
    engine::Log::Info("Drag");
}

void HorizontalPopoutMenu::OnEndDrag(const engine::PointerEvent& event)
{
    (void)event;
}

} // namespace game
