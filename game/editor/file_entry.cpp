#include "game/editor/file_entry.h"

#include "engine/ui/ui_text.h"
#include "game/editor/level_editor.h"
#include "game/editor/save_panel.h"

#include <filesystem>

namespace game
{

void FileEntry::Load(const std::string& entry)
{
    path = entry;
    levelName = std::filesystem::path(entry).stem().string();
    if (auto* label = fileName.get())
    {
        label->text = levelName;
    }
}

void FileEntry::Select()
{
    if (SavePanel::instance)
    {
        SavePanel::instance->Select(this);
    }
}

void FileEntry::Select(bool isSelect)
{
    if (auto* label = fileName.get())
    {
        label->color = isSelect ? selectColor : defaultColor;
    }
}

void FileEntry::LoadLevel()
{
    LevelEditor::LoadLevel(path);
}

} // namespace game
