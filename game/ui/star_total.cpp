#include "game/ui/star_total.h"

#include "engine/ui/ui_text.h"
#include "game/levels/level_manager.h"
#include "game/state/attributes.h"

#include <algorithm>
#include <string>

namespace game
{

int StarTotal::Earned()
{
    int total = 0;
    for (int level = 1; level <= LevelManager::maxLevel; ++level)
    {
        // A damaged store can hold any number; a level counts at most three.
        total += std::clamp(Attributes::GetStars(level), 0, 3);
    }
    return total;
}

void StarTotal::OnEnable()
{
    if (engine::UiText* t = text.get())
    {
        t->text = std::to_string(Earned()) + " / " + std::to_string(3 * LevelManager::maxLevel);
    }
}

} // namespace game
