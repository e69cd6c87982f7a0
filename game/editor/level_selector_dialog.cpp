/*
 * Switches the level set held in LevelEditor::level, then reloads the brick and background
 * palettes for it and moves the mark to its button.
 */
#include "game/editor/level_selector_dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/editor/background_dialog.h"
#include "game/editor/bricks_dialog.h"
#include "game/editor/level_editor.h"

namespace game
{

void LevelSelectorDialog::OnEnable()
{
    ShowMark();
}

void LevelSelectorDialog::ShowMark()
{
    for (size_t i = 0; i < marks.size(); ++i)
    {
        if (engine::GameObject* mark = marks[i].get())
        {
            // The list counts from 0 and the sets from 1, so marks[2] is shown for set 3 and the
            // others are hidden.
            mark->SetActive(static_cast<int>(i) + 1 == LevelEditor::level);
        }
    }
}

void LevelSelectorDialog::SelectLevel(int level)
{
    // Choosing the current set again leaves both palettes as they are.
    if (level == LevelEditor::level)
    {
        return;
    }
    LevelEditor::level = level;
    engine::Log::Info("Select level " + std::to_string(level));
    if (auto* bricks = brickDialog.get())
    {
        bricks->Reload(level);
    }
    if (auto* backgrounds = backgroundDialog.get())
    {
        backgrounds->Reload(level);
    }
    ShowMark();
}

} // namespace game
