/*
 * Keeps track of the active tab and switches from it to another.
 */
#include "game/ui/tab_group.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ui/tab.h"

namespace game
{

void TabGroup::Active(Tab* tab)
{
    if (!tab)
    {
        engine::Log::Warning("Active tab: no tab given");
        return;
    }
    engine::Log::Info("Active tab " + tab->gameObject().name());
    // Choosing the active tab again leaves its page untouched.
    if (tab == activeTab_.get())
    {
        return;
    }
    if (Tab* current = activeTab_.get())
    {
        // Disabling comes before enabling, so a page shared by both tabs ends up visible.
        current->Disable();
    }
    activeTab_ = tab;
    tab->Enable();
}

} // namespace game
