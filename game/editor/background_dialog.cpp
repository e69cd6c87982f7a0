/*
 * Fills the palette with one entry per background of a level set, using the names and folder the
 * live LevelEditor gives. Start fills only an empty list, while Reload empties it first and then
 * applies the set's first background under id 0, the id Load gives that entry.
 */
#include "game/editor/background_dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/editor/background_entry.h"
#include "game/editor/level_editor.h"

namespace game
{

void BackgroundDialog::Start()
{
    if (entryCount() == 0)
    {
        Load(LevelEditor::level);
    }
}

void BackgroundDialog::Reload(int level)
{
    engine::Log::Info("Reload level " + std::to_string(level));
    RemoveEntries();
    Load(level);
    LevelEditor* editor = LevelEditor::instance;
    if (editor && !editor->GetBackgrounds(level).empty())
    {
        editor->SetBackground(editor->GetBackgroundPath(level) + editor->GetBackgrounds(level).front(), 0);
    }
}

void BackgroundDialog::Load(int level)
{
    LevelEditor* editor = LevelEditor::instance;
    if (!editor)
    {
        return;
    }
    const std::vector<std::string> backgrounds = editor->GetBackgrounds(level);
    const std::string folder = editor->GetBackgroundPath(level);
    for (size_t i = 0; i < backgrounds.size(); ++i)
    {
        // The id is the index in the set's list, so an entry that could not be made shifts no
        // later id.
        if (engine::GameObject* entry = AddEntry())
        {
            if (auto* e = entry->GetComponent<BackgroundEntry>())
            {
                e->Load(backgrounds[i], folder, static_cast<int>(i));
            }
        }
    }
}

} // namespace game
