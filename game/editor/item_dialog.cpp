#include "game/editor/item_dialog.h"

#include "engine/core/game_object.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_entry.h"

namespace game
{

void ItemDialog::Start()
{
    if (!LevelEditor::instance || entryCount() > 0)
    {
        return;
    }
    for (const LevelItemData& item : LevelEditor::instance->GetItems())
    {
        if (engine::GameObject* entry = AddEntry())
        {
            if (auto* e = entry->GetComponent<LevelObjectEntry>())
            {
                e->Load(item);
            }
        }
    }
}

} // namespace game
