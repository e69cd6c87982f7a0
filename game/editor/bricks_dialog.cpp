/*
 * Fills the palette with the live editor's bricks for a set; Start leaves a filled list alone,
 * while Reload empties it first.
 */
#include "game/editor/bricks_dialog.h"

#include "game/editor/level_editor.h"

namespace game
{

void BricksDialog::Start()
{
    if (entryCount() == 0)
    {
        Load(LevelEditor::level);
    }
}

void BricksDialog::Reload(int level)
{
    RemoveEntries();
    Load(level);
}

void BricksDialog::Load(int level)
{
    if (LevelEditor::instance)
    {
        AddEntries(LevelEditor::instance->GetBricks(level));
    }
}

} // namespace game
