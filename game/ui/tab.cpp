/*
 * Passes a tab's activation to its group and switches the tab's page and head when the group calls
 * back. Active changes nothing visible itself: the group disables the previous tab and then
 * enables this one.
 */
#include "game/ui/tab.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_image.h"
#include "game/ui/tab_group.h"

namespace game
{

void Tab::Active()
{
    engine::Log::Info("Active tab " + gameObject().name());
    if (TabGroup* g = group.get())
    {
        // Without a group the tap is logged and has no other effect.
        g->Active(this);
    }
}

void Tab::Enable()
{
    if (auto* page = content.get())
    {
        page->SetActive(true);
    }
    if (auto* image = tabImage.get())
    {
        image->SetEnabled(true);
    }
    if (auto* icon = tabIcon.get())
    {
        icon->sprite = enableSprite;
    }
}

void Tab::Disable()
{
    if (auto* page = content.get())
    {
        page->SetActive(false);
    }
    if (auto* image = tabImage.get())
    {
        image->SetEnabled(false);
    }
    if (auto* icon = tabIcon.get())
    {
        icon->sprite = disableSprite;
    }
}

} // namespace game
