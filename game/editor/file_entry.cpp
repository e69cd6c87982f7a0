/*
 * Shows one level file by its stem and marks whether its proof holds. Load sets path before
 * calling Refresh, which reads that path again. Select without an argument passes the press to the
 * save panel, while the overload with a flag only recolours the label.
 */
#include "game/editor/file_entry.h"

#include "engine/core/file_read.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_text.h"
#include "game/editor/level_editor.h"
#include "game/editor/save_panel.h"
#include "game/levels/level_data.h"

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
    Refresh();
}

void FileEntry::Refresh()
{
    engine::FileRead text = engine::ReadRegularFile(path, LevelData::MAX_TEXT_BYTES);
    std::string error;
    const std::optional<LevelData> level = text.ok() ? LevelData::Create(text.text, &error) : std::nullopt;
    // An unreadable file, a text that does not parse and a proof that does not fit its own level
    // all count as unproven.
    proven_ = level && level->proof && level->proof->Proves(*level);
    if (engine::GameObject* mark = proofMark.get())
    {
        mark->SetActive(proven_);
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
