/*
 * Sets up a chest once from the player's progress, then starts its level on a tap. Start compares
 * the chest's level with the highest one reached to choose between earned stars and a disabled
 * button. Play looks at lives, gems and the level's text only at the tap, so it sees their current
 * state.
 */
#include "game/ui/large_chest.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/state/attributes.h"
#include "game/ui/map_selector.h"

#include <cstdio>

namespace game
{

void LargeChest::Start()
{
    if (!button)
    {
        button = gameObject().GetComponent<engine::Button>();
    }
    if (engine::UiText* text = levelText.get())
    {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", LevelManager::LevelInSet(level));
        text->text = number;
    }
    if (Attributes::highest_level() >= level)
    {
        SetStars(Attributes::GetStars(level));
        return;
    }
    SetStars(0);
    if (engine::Button* b = button.get())
    {
        b->SetInteractable(false);
    }
}

void LargeChest::SetStars(int star)
{
    for (size_t i = 0; i < stars.size() && i < 3; ++i)
    {
        engine::UiImage* image = stars[i].get();
        // Only images from index `star` on change, so 2 swaps just the third; a swapped image is
        // not switched back here.
        if (image && static_cast<int>(i) >= star)
        {
            image->sprite = disableStar;
        }
    }
}

void LargeChest::Play()
{
    // Either a life or a gem is enough to go on.
    if (Attributes::lives() <= 0 && Attributes::gems() < 1)
    {
        return;
    }
    if (!LevelList::Text(level))
    {
        // Reached (the editor can open any level) but not built yet.
        if (MapSelector::instance)
        {
            MapSelector::instance->ShowToast("Level " + LevelManager::LevelToString(level) + " is coming soon!");
        }
        return;
    }
    LevelManager::PlayLevel(level);
}

} // namespace game
