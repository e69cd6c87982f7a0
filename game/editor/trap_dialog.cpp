/*
 * Fills the palette from the editor's traps only while it has no entries, so a filled palette gets
 * no duplicates.
 */
#include "game/editor/trap_dialog.h"

#include "game/editor/level_editor.h"

namespace game
{

void TrapDialog::Start()
{
    if (LevelEditor::instance && entryCount() == 0)
    {
        AddEntries(LevelEditor::instance->GetTraps());
    }
}

} // namespace game
