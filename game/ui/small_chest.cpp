/*
 * Sets a trail chest's look once, at scene start, by comparing its level with the highest one
 * reached.
 */
#include "game/ui/small_chest.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_image.h"
#include "game/state/attributes.h"

namespace game
{

void SmallChest::Start()
{
    if (Attributes::highest_level() >= level)
    {
        SetStars(Attributes::GetStars(level));
        return;
    }
    SetStars(0);
    if (auto* image = gameObject().GetComponent<engine::UiImage>())
    {
        // Only the locked case changes the picture; a reached chest keeps the one set in the
        // scene.
        image->sprite = disableChest;
    }
}

void SmallChest::SetStars(int star)
{
    for (size_t i = 0; i < stars.size(); ++i)
    {
        if (engine::UiImage* image = stars[i].get())
        {
            // Two stars switch on images 0 and 1 and switch off image 2. Zero or less hides them
            // all.
            image->gameObject().SetActive(static_cast<int>(i) < star);
        }
    }
}

} // namespace game
