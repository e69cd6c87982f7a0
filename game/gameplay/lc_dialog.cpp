/*
 * Sets the stars and, on the first showing only, the title of the level-complete dialog.
 */
#include "game/gameplay/lc_dialog.h"

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_text.h"
#include "game/levels/level_manager.h"

namespace game
{

void LCDialog::SetStars(int star)
{
    for (int i = 0; i < 3 && i < static_cast<int>(stars.size()); ++i)
    {
        if (engine::Selectable* s = stars[static_cast<size_t>(i)].get())
        {
            // Both states are written, so a later call can also put stars out: with `star` 2,
            // elements 0 and 1 light and 2 goes dark.
            s->SetInteractable(i < star);
        }
    }
}

std::string LCDialog::Format(const std::string& format, const std::string& value)
{
    std::string out;
    size_t from = 0;
    for (size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", from))
    {
        out += format.substr(from, at - from) + value;
        // The search resumes after the placeholder in `format`, so a "{0}" inside `value` is not
        // expanded. In "Level {0} completed!" `at` is 6 and `from` becomes 9.
        from = at + 3;
    }
    return out + format.substr(from);
}

void LCDialog::OnEnable()
{
    // Only the first time it is shown.
    if (titled)
    {
        return;
    }
    titled = true;
    if (auto* t = title.get())
    {
        t->text = LevelManager::isPlayTest
                      ? std::string("Play-test completed!")
                      : Format("Level {0} completed!", LevelManager::LevelToString(LevelManager::level));
    }
}

} // namespace game
