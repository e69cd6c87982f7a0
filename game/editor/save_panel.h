#pragma once
// The editor's file dialog: the level files of the "Data" folder in the
// order the file system lists them (new ones appended, none twice), a name
// field, and Save, Load, Play, Mail and Delete for the picked file.
#include "engine/core/ref.h"
#include "engine/core/template_registry.h"
#include "game/ui/dialog.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class InputField;
class UiText;
} // namespace engine

namespace game
{

class FileEntry;

class SavePanel : public Dialog
{
  public:
    static inline SavePanel* instance = nullptr;
    static constexpr const char* NO_FILE = "No File selected!!!";

    // Scene configuration.
    engine::Ref<engine::GameObject> container;
    engine::TemplateRef entryTemplate;
    // The name field (typed with the toolkit's input field and the phone's keyboard).
    engine::Ref<engine::InputField> fileName;
    engine::Ref<engine::UiText> status;
    // Height of one entry row in the list.
    float rowHeight = 72.0f;

    std::vector<std::string> fileList;
    engine::Ref<FileEntry> current;

    void Save();
    void Load();
    void Play();
    void SendMail();
    void Delete();
    void Select(FileEntry* entry);

    // The entries in list order.
    std::vector<FileEntry*> Entries() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void LoadFileList();
    void LayOut();
    bool HasSelection();
};

} // namespace game
