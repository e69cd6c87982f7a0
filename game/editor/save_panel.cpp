/*
 * Lists the editor's level files and passes the chosen one to LevelEditor to load, play, mail or
 * remove. fileList holds the paths that already have an entry, while the entries themselves are
 * found among the container's children, so the two have to change together. Each time the panel is
 * enabled, LoadFileList refreshes the old entries, adds new paths and lays out the rows. Select
 * sets current, which those four actions need; Save takes its name from the text field instead.
 */
#include "game/editor/save_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "game/editor/file_entry.h"
#include "game/editor/level_editor.h"

#include <algorithm>

namespace game
{
namespace
{
constexpr float ROW_MARGIN = 8.0f;
}

void SavePanel::OnCreate()
{
    instance = this;
}

void SavePanel::OnDestroy()
{
    if (instance == this)
    {
        instance = nullptr;
    }
}

void SavePanel::OnEnable()
{
    LoadFileList();
}

void SavePanel::LoadFileList()
{
    LevelEditor* editor = LevelEditor::instance;
    engine::GameObject* parent = container.get();
    if (!editor || !parent)
    {
        return;
    }
    // The listed files may have been saved again since the panel last showed.
    for (FileEntry* entry : Entries())
    {
        entry->Refresh();
    }
    for (const std::string& path : editor->GetFiles())
    {
        // A path that already has an entry is skipped, so showing the panel again adds no second
        // row for it.
        if (std::find(fileList.begin(), fileList.end(), path) != fileList.end())
        {
            continue;
        }
        engine::GameObject* object = engine::Instantiate(entryTemplate.path, *parent);
        FileEntry* entry = object ? object->GetComponent<FileEntry>() : nullptr;
        if (!entry)
        {
            engine::Log::Error("File entry template '" + entryTemplate.path + "' is missing");
            return;
        }
        // Recorded only once the entry exists, so a path whose entry could not be made is tried
        // again when the panel is next enabled.
        fileList.push_back(path);
        entry->Load(path);
        object->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    LayOut();
}

void SavePanel::LayOut()
{
    // One row per entry, from the top of the list.
    std::vector<FileEntry*> entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (auto* rect = entries[i]->gameObject().GetComponent<engine::RectTransform>())
        {
            // As wide as the list, less a margin; one row high, less the gap.
            rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
            rect->pivot = {0.5f, 1.0f};
            rect->sizeDelta = {-ROW_MARGIN, rowHeight - ROW_MARGIN};
            // Half the margin goes above each row. With a rowHeight of 60, row 2 starts at -124
            // and is 52 high, which leaves a gap of 8 before row 3 at -184.
            rect->anchoredPosition = {0.0f, -rowHeight * static_cast<float>(i) - ROW_MARGIN / 2.0f};
        }
    }
    if (auto* rect = container ? container->GetComponent<engine::RectTransform>() : nullptr)
    {
        rect->sizeDelta = {rect->sizeDelta.x, rowHeight * static_cast<float>(entries.size())};
    }
}

std::vector<FileEntry*> SavePanel::Entries() const
{
    std::vector<FileEntry*> out;
    if (engine::GameObject* parent = container.get())
    {
        for (engine::Transform* child : parent->transform().children())
        {
            auto* e = child->gameObject().GetComponent<FileEntry>();
            // A destroyed entry can still be among the children; leaving it out lets Delete lay
            // out the rows at once.
            if (e && !child->gameObject().IsDestroyed())
            {
                out.push_back(e);
            }
        }
    }
    return out;
}

bool SavePanel::HasSelection()
{
    if (current)
    {
        return true;
    }
    // The text stays until the scene is loaded again.
    if (auto* s = status.get())
    {
        s->text = NO_FILE;
    }
    return false;
}

void SavePanel::Save()
{
    LevelEditor* editor = LevelEditor::instance;
    // Without a name field an empty name is passed on. The panel stays open when the save does not
    // succeed, so the name can be changed.
    if (editor && editor->Save(fileName ? fileName->text() : std::string()))
    {
        Close();
    }
}

void SavePanel::Load()
{
    // HasSelection has to be asked first, as it guards the use of current and tells the user when
    // no file is chosen.
    if (HasSelection() && LevelEditor::LoadLevel(current->path))
    {
        Close();
    }
}

void SavePanel::Play()
{
    if (HasSelection() && LevelEditor::Play(current->path))
    {
        Close();
    }
}

void SavePanel::SendMail()
{
    if (HasSelection())
    {
        LevelEditor::SendMail(current->path);
    }
}

void SavePanel::Delete()
{
    if (!HasSelection())
    {
        return;
    }
    FileEntry* entry = current.get();
    LevelEditor::Remove(entry->path);
    fileList.erase(std::remove(fileList.begin(), fileList.end(), entry->path), fileList.end());
    current = nullptr;
    // The lines above still read entry->path, so the entry is destroyed after them; LayOut then
    // closes the gap it leaves.
    engine::Destroy(&entry->gameObject());
    LayOut();
}

void SavePanel::Select(FileEntry* entry)
{
    // Pressing the current entry again does nothing, so a name typed since it was chosen is not
    // overwritten.
    if (!entry || entry == current.get())
    {
        return;
    }
    if (FileEntry* old = current.get())
    {
        old->Select(false);
    }
    if (auto* field = fileName.get())
    {
        // Puts the chosen level's name where Save reads it, so saving straight after a choice uses
        // that name.
        field->SetTextWithoutNotify(entry->levelName);
    }
    entry->Select(true);
    current = entry;
}

} // namespace game
