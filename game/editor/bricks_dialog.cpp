#include "game/editor/bricks_dialog.h"

#include "engine/core/game_object.h"
#include "game/editor/brick_entry.h"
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
    if (!LevelEditor::instance)
    {
        return;
    }
    for (const LevelItemData& brick : LevelEditor::instance->GetBricks(level))
    {
        if (engine::GameObject* entry = AddEntry())
        {
            if (auto* e = entry->GetComponent<BrickEntry>())
            {
                e->Load(brick);
            }
        }
    }
}

} // namespace game
