#include "game/editor/import_dialog.h"

#include "engine/ui/input_field.h"
#include "game/editor/level_editor.h"
#include "game/levels/level_data.h"

namespace game
{

void ImportDialog::Import()
{
    const std::string text = input ? input->text() : std::string();
    std::string error;
    // The reader refuses what is longer than a level text may be.
    std::optional<LevelData> data = LevelData::Create(text, &error);
    if (LevelEditor* editor = LevelEditor::instance)
    {
        if (data)
        {
            // A level beyond the game's limits is refused, and the status line says why.
            if (LevelEditor::LoadLevel(data))
            {
                editor->ShowStatus("Level imported");
            }
        }
        else
        {
            editor->ShowStatus("Not a level: " + error);
        }
    }
    Close();
}

} // namespace game
