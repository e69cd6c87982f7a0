/*
 * Joins folder and name without adding a separator, so the folder must end in one; the thumbnail
 * and the editor's background share the joined path.
 */
#include "game/editor/background_entry.h"

#include "engine/ui/ui_image.h"
#include "game/editor/level_editor.h"

namespace game
{

void BackgroundEntry::Load(const std::string& sprite, const std::string& path, int id)
{
    path_ = path + sprite;
    id_ = id;
    if (auto* i = image.get())
    {
        i->sprite = path_;
    }
}

void BackgroundEntry::Set()
{
    if (LevelEditor* editor = LevelEditor::instance)
    {
        editor->SetBackground(path_, id_);
    }
}

} // namespace game
