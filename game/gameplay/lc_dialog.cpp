#include "game/gameplay/lc_dialog.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/ui_element.h"
#include "game/levels/level_manager.h"

namespace game
{

void LCDialog::SetStars(int star)
{
    for (int i = 0; i < 3 && i < static_cast<int>(stars.size()); ++i)
    {
        engine::UiElement* s = stars[static_cast<size_t>(i)].get();
        if (!s)
        {
            continue;
        }
        s->interactable = i < star;
        // The disabled look of an unearned star.
        if (auto* sprite = s->gameObject().GetComponent<engine::SpriteRenderer>())
        {
            sprite->color = s->interactable ? engine::Color::White() : engine::Color{0.25f, 0.25f, 0.3f, 0.8f};
        }
    }
}

void LCDialog::OnEnable()
{
    if (titled)
    {
        return;
    }
    titled = true;
    if (auto* t = title.get())
    {
        t->text = "Level " + LevelManager::LevelToString(LevelManager::level) + " completed!";
    }
}

} // namespace game
