#include "game/editor/trap_dialog.h"

#include "engine/core/game_object.h"
#include "game/editor/level_editor.h"
#include "game/editor/trap_entry.h"

namespace game
{

void TrapDialog::Start()
{
    if (!LevelEditor::instance || entryCount() > 0)
    {
        return;
    }
    for (const LevelItemData& trap : LevelEditor::instance->GetTraps())
    {
        if (engine::GameObject* entry = AddEntry())
        {
            if (auto* e = entry->GetComponent<TrapEntry>())
            {
                e->Load(trap);
            }
        }
    }
}

} // namespace game
