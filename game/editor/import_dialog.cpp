#include "game/editor/import_dialog.h"

#include "engine/core/log.h"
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
    LevelEditor* editor = LevelEditor::instance;
    if (!data)
    {
        // A short word on screen, the parser's detail in the log; the dialog
        // stays open with the text, to be mended rather than pasted again.
        engine::Log::Error("Import: not a level: " + error);
        if (editor)
        {
            editor->ShowStatus("This text is not a level");
        }
        return;
    }
    if (editor)
    {
        // A level beyond the game's limits is refused, and the status line
        // says why; the text stays as well.
        if (!LevelEditor::LoadLevel(data))
        {
            return;
        }
        editor->ShowStatus("Level imported");
    }
    Close();
}

} // namespace game
