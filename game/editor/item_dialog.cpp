/*
 * Fills an empty palette from the live editor and leaves existing entries alone.
 */
#include "game/editor/item_dialog.h"

#include "game/editor/level_editor.h"

namespace game
{

void ItemDialog::Start()
{
    if (LevelEditor::instance && entryCount() == 0)
    {
        AddEntries(LevelEditor::instance->GetItems());
    }
}

} // namespace game
