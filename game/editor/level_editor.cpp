/*
 * Runs the level editor, where the placed objects in the scene are the content and BuildLevelData
 * gathers them into a record on demand. Edits call MarkEdited, and Update later settles them in
 * CommitEdit, which refreshes the proof, stops an outdated check, records history and passes a
 * changed record to crash recovery. Loading, undo, redo and restoring rebuild the scene through
 * ReplaceContent. A play-test carries content and history across the scene change in statics,
 * which the next editor takes up in Start and in its first commit.
 */
#include "game/editor/level_editor.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/file_read.h"
#include "engine/core/file_write.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/net/url_opener.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/data_dir.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/admob_controller.h"
#include "game/editor/level_object_controller.h"
#include "game/editor/level_validation.h"
#include "game/editor/object_control_panel.h"
#include "game/editor/placed_object.h"
#include "game/editor/solver_trace.h"
#include "game/gameplay/play_test_recorder.h"
#include "game/levels/level_limits.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/objects/item.h"
#include "game/state/attributes.h"
#include "game/ui/alert.h"
#include "game/ui/toast.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

namespace game
{
namespace
{
// The file name a typed name saves under: its last path component (either
// separator), "level" when nothing is left, then ".json". Nothing, with the
// reason, for a name holding control characters.
std::optional<std::string> FileNameFor(const std::string& typed, std::string& reason)
{
    for (unsigned char c : typed)
    {
        if (c < 0x20 || c == 0x7F)
        {
            reason = "A file name cannot hold control characters";
            return std::nullopt;
        }
    }
    // For "a/b/ my level " the cut leaves " my level ", the trim leaves "my level", and the result
    // is "my level.json". A name that ends in a separator leaves nothing and gets the default.
    const size_t cut = typed.find_last_of("/\\");
    std::string name = cut == std::string::npos ? typed : typed.substr(cut + 1);
    // Spaces around the name are dropped; a name of spaces alone is no name.
    const size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (name.empty())
    {
        name = LevelEditor::DEFAULT_FILE_NAME;
    }
    // A leading dot hides the file; these characters are refused by some storage.
    if (name.front() == '.' || name.find_first_of(":*?\"<>|") != std::string::npos)
    {
        reason = "A file name cannot start with a dot or hold : * ? \" < > |";
        return std::nullopt;
    }
    return name + ".json";
}

std::vector<LevelObjectController*> PlacedObjects()
{
    // In the order the objects were made: a loaded record's order, then what was added since.
    std::vector<LevelObjectController*> out;
    for (engine::GameObject* object : engine::Runtime::Current().Objects())
    {
        // An inactive object is no part of the content: it is neither saved nor cleared.
        if (!object->activeInHierarchy())
        {
            continue;
        }
        if (auto* c = object->GetComponent<LevelObjectController>())
        {
            out.push_back(c);
        }
    }
    return out;
}
} // namespace

// Resets what outlives a single editor instance, so a new run begins at set 1 without carried
// content, history or saved state, and looks for a crash copy again.
void LevelEditor::ResetStatics()
{
    instance = nullptr;
    tempData.reset();
    level = 1;
    keptHistory.reset();
    recoveryChecked = false;
    savedContent.reset();
    ObjectControlPanel::instance = nullptr;
}

void LevelEditor::OnCreate()
{
    instance = this;
    ObjectControlPanel::instance = objectControl.get();
    // Done before Start, which may replace the content or compare it with a crash copy; both see
    // only objects that have a controller.
    InitOnSceneItems();
}

void LevelEditor::Start()
{
    // The top banner would cover the tool strip: it is away while the editor is up.
    if (AdmobController::instance)
    {
        AdmobController::instance->ShowTopBanner(false);
    }
    if (tempData)
    {
        // A text that does not parse gives an empty optional, which LoadLevel refuses, so the
        // scene's own content stays.
        LoadLevel(LevelData::Create(*tempData));
    }
    engine::Input::SetTouchesAsPointer(true);
    (void)GetPath();

    // Only the first start of a run looks for a crash copy; later ones are this run's own.
    if (!recoveryChecked)
    {
        recoveryChecked = true;
        recovered_ = LevelRecovery::Read();
        // A crash copy equal to what is already on screen would restore nothing, so it is not
        // offered.
        if (recovered_ && *recovered_ == BuildLevelData())
        {
            recovered_.reset();
        }
        if (recovered_ && restoreAlert)
        {
            restoreAlert->Open("Restore unsaved level?", [this] { RestoreRecovery(); });
        }
    }
    // The history starts once the content has settled (handles take their first place on their first frame).
    dirty_ = true;
    dirtyFrame_ = engine::Time::frameCount();
    historyStarted_ = false;
}

void LevelEditor::Update()
{
    if (engine::Input::GetUndoKeyDown())
    {
        Undo();
    }
    else if (engine::Input::GetRedoKeyDown())
    {
        Redo();
    }
    // Waits for a later frame and a released pointer, so a whole drag becomes one history step. An
    // edit marked in frame 50 is committed in frame 51 at the earliest, and another mark in the
    // meantime moves that on.
    if (dirty_ && engine::Time::frameCount() > dirtyFrame_ && !engine::Input::GetPointer(0))
    {
        CommitEdit();
    }
    // Comes after the commit, so a settled change stops the check before another slice is spent on
    // old content.
    StepCheck();
    recovery_.Poll(engine::Time::time());
}

void LevelEditor::OnDestroy()
{
    if (AdmobController::instance)
    {
        AdmobController::instance->ShowTopBanner(true);
    }
    // Leaving for a play-test is no clean exit, so the recovery is flushed then and not removed.
    if (cleanExit_)
    {
        LevelRecovery::Remove();
    }
    else
    {
        recovery_.Flush();
    }
    if (leavingForPlay_ && historyStarted_)
    {
        // The next editor continues this history only if its first committed content equals the
        // history's current record.
        keptHistory = std::move(history_);
    }
    if (instance == this)
    {
        instance = nullptr;
    }
}

void LevelEditor::AskQuit()
{
    Alert* quit = alert.get();
    if (!quit)
    {
        return;
    }
    quit->Open(HasUnsavedChanges() ? "Quit without saving?" : "Quit ?", [this] {
        // OnDestroy reads this flag; without it the flush there could bring back the crash copy
        // removed on the next line.
        cleanExit_ = true;
        LevelRecovery::Remove();
        engine::Runtime::Current().RequestQuit();
    });
}

void LevelEditor::AskLeave()
{
    if (Alert* leave = alert.get())
    {
        leave->Open(HasUnsavedChanges() ? "Leave without saving?" : "Leave the editor?", [this] { Leave(); });
    }
}

bool LevelEditor::HasUnsavedChanges() const
{
    // Until a first commit sets savedContent, nothing counts as unsaved. After that the whole
    // content is compared, so undoing back to the saved state counts as unchanged.
    return savedContent && BuildLevelData() != *savedContent;
}

void LevelEditor::InitOnSceneItems()
{
    // Objects rather than live behaviours: the scene's objects go live one after another as it is built.
    for (engine::GameObject* object : engine::Runtime::Current().Objects())
    {
        Item* item = object->GetComponent<Item>();
        // Objects that already have a controller are skipped, so none gets a second one.
        if (item && object->activeInHierarchy() && !object->GetComponent<LevelObjectController>())
        {
            InitLevelObject(*item);
        }
    }
}

void LevelEditor::InitLevelObject(Item& item)
{
    engine::GameObject& object = item.gameObject();
    auto& controller = object.AddComponent<LevelObjectController>();
    // The controller has to read the item before the item is destroyed; from then on the editor
    // knows the object only by its controller.
    controller.Load(item);
    engine::Destroy(&item);
    PlacedObject::DisableAnimators(object);
}

// The record comes without a proof; Save attaches one itself when it fits.
LevelData LevelEditor::BuildLevelData() const
{
    LevelData record;
    record.backgroundId = backgroundId;
    record.background = backgroundPath;
    for (LevelObjectController* c : PlacedObjects())
    {
        record.objects.push_back(c->GetObjectData());
    }
    return record;
}

// Besides returning the record, this keeps its text in tempData for the editor that comes up after
// a play-test. Code that only wants to look at the content uses BuildLevelData, which stores
// nothing.
LevelData LevelEditor::GetLevelData()
{
    LevelData record = BuildLevelData();
    std::string text = record.ToJsonString();
    engine::Log::Info("data: " + text);
    tempData = std::move(text);
    return record;
}

void LevelEditor::Play()
{
    LevelData record = GetLevelData();
    // Settles the last edit while this scene still exists, so the carried history includes it. It
    // also uses up a win left from an earlier play-test before a new one starts.
    CommitEdit();
    leavingForPlay_ = true;
    LevelManager::PlayTest(std::move(record));
}

bool LevelEditor::Play(const std::string& path)
{
    if (!instance)
    {
        return false;
    }
    // The file is played without being loaded here, so the editor's own content is kept for the
    // return first.
    instance->GetLevelData();
    engine::FileRead text = engine::ReadRegularFile(path, LevelData::MAX_TEXT_BYTES);
    if (!text.ok())
    {
        engine::Log::Error("Level file not played: " + text.error);
        instance->ShowStatus("Cannot read " + std::filesystem::path(path).filename().string());
        return false;
    }
    std::optional<LevelData> record = LevelData::Create(text.text);
    // A play of half the level would prove nothing: one the play scene would not build whole is not played.
    if (std::optional<std::string> why = record ? LevelLimits::CheckRecord(*record) : std::nullopt)
    {
        const std::string message = std::filesystem::path(path).filename().string() + " not played: " + *why;
        engine::Log::Error(message);
        instance->ShowStatus(message);
        return false;
    }
    instance->CommitEdit();
    instance->leavingForPlay_ = true;
    LevelManager::PlayTest(std::move(record));
    return true;
}

std::string LevelEditor::GetPath() const
{
    const std::filesystem::path dir = engine::DataDir() / DATA_FOLDER;
    std::error_code ec;
    // An existing folder is no error. A real failure is only logged and the path is still
    // returned, so the read or write that follows reports its own error.
    std::filesystem::create_directories(dir, ec);
    if (ec)
    {
        engine::Log::Error("Cannot create the level folder: " + ec.message());
    }
    return dir.string();
}

std::string LevelEditor::GetPath(std::string_view fileName) const
{
    return (std::filesystem::path(GetPath()) / fileName).string();
}

bool LevelEditor::Save(const std::string& fileName)
{
    LevelData record = BuildLevelData();
    // An edit made since the proof was found makes it fail here, and the file is then written
    // without one.
    if (proof_ && proof_->Proves(record))
    {
        record.proof = proof_;
    }
    const std::string text = record.ToJsonString();
    engine::Log::Info(text);
    std::string reason;
    std::optional<std::string> name = FileNameFor(fileName, reason);
    if (!name)
    {
        engine::Log::Error("Level not saved: " + reason);
        ShowStatus(reason);
        return false;
    }
    std::string error;
    if (!engine::WriteTextFileAtomically(GetPath(*name), text + "\n", &error))
    {
        engine::Log::Error("Level not saved: " + error);
        ShowStatus("Not saved: " + error);
        return false;
    }
    // Built again and not copied from the record, which may now carry a proof, so that
    // HasUnsavedChanges compares records of the same form.
    savedContent = BuildLevelData();
    const std::string warnings = Warnings(record);
    ShowStatus("Saved " + *name + (record.proof ? ", proven winnable" : "") +
               (warnings.empty() ? "" : ", but: " + warnings));
    return true;
}

std::vector<std::string> LevelEditor::GetFiles() const
{
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code a missing or unreadable folder does not throw; an error ends the loop
    // and keeps the files found so far. The order is whatever the file system gives.
    for (std::filesystem::directory_iterator it(GetPath(), ec), end; !ec && it != end; it.increment(ec))
    {
        // A separate code, so an entry whose type cannot be read is skipped without ending the
        // whole listing.
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
        {
            continue;
        }
        // A write that never finished leaves its temporary file; it is no level of the user's.
        if (it->path().filename().string().rfind(engine::TEMP_FILE_PREFIX, 0) == 0)
        {
            continue;
        }
        files.push_back(it->path().string());
    }
    return files;
}

// Expects a whole path, as GetFiles lists them, not a bare level name. A failed removal passes
// without a message.
void LevelEditor::Remove(const std::string& fileName)
{
    std::error_code ec;
    std::filesystem::remove(fileName, ec);
}

// The result tells whether the file could be read, not whether its level was taken: a text that is
// no level, or one beyond the limits, still gives true, and a live editor shows the reason.
bool LevelEditor::LoadLevel(const std::string& path)
{
    engine::FileRead text = engine::ReadRegularFile(path, LevelData::MAX_TEXT_BYTES);
    if (!text.ok())
    {
        engine::Log::Error("Level file not loaded: " + text.error);
        if (instance)
        {
            instance->ShowStatus("Cannot read " + std::filesystem::path(path).filename().string());
        }
        return false;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    std::string error;
    std::optional<LevelData> data = LevelData::Create(text.text, &error);
    if (!data)
    {
        engine::Log::Error("Level file not loaded: " + error);
        if (instance)
        {
            instance->ShowStatus(name + " is no level: " + error);
        }
    }
    else if (instance && instance->LoadWhole(*data, name))
    {
        // The next commit then takes the loaded content as the saved state, so a file just opened
        // does not count as unsaved.
        instance->loadedFromFile_ = true;
    }
    return true;
}

// True only when the content was replaced. It leaves loadedFromFile_ alone, so a level from pasted
// text can count as unsaved.
bool LevelEditor::LoadLevel(const std::optional<LevelData>& data)
{
    return data && instance && instance->LoadWhole(*data, "Level");
}

bool LevelEditor::LoadWhole(const LevelData& data, const std::string& source)
{
    // Half a level in the editor would be saved as the whole of it: a record the play scene would not build
    // whole is not taken at all.
    if (std::optional<std::string> why = LevelLimits::CheckRecord(data))
    {
        engine::Log::Error(source + " not loaded: " + *why);
        ShowStatus(source + " not loaded: " + *why);
        return false;
    }
    ReplaceContent(data, false);
    // A level without a proof leaves the held one in place; that does no harm, because proof_ is
    // tested against the content before each use.
    if (data.proof)
    {
        proof_ = data.proof;
    }
    MarkEdited();
    return true;
}

// Rebuilds the scene from a record but does not mark it as edited; callers that want a history
// step call MarkEdited themselves.
void LevelEditor::ReplaceContent(const LevelData& data, bool takeBackgroundId)
{
    if (objectControl)
    {
        objectControl->Reset();
    }
    selectedObject = nullptr;
    // PlacedObjects returns a list of its own, so destroying objects does not disturb the loop.
    for (LevelObjectController* c : PlacedObjects())
    {
        engine::Destroy(&c->gameObject());
    }
    // A record without a background keeps the one now shown.
    if (!data.background.empty())
    {
        ApplyBackground(data.background);
    }
    // Undo, redo and a restored crash copy bring their id with them, while a loaded level leaves
    // the editor's id as it was.
    if (takeBackgroundId)
    {
        backgroundId = data.backgroundId;
    }
    // Skip what cannot be placed and place the rest, as the play scene does.
    LevelManager::InstantiateItems(data, [](Item& item, const LevelObjectData& entry) {
        engine::GameObject& object = item.gameObject();
        auto& controller = object.AddComponent<LevelObjectController>();
        // The item is read first and the record's entry second, so the entry has the last word
        // where both set the same value. The item must live until the first of these is done.
        controller.Load(item);
        controller.Load(entry);
        engine::Destroy(&item);
        PlacedObject::EnsureBox(object);
        PlacedObject::RemovePhysics(object);
        PlacedObject::DisableAnimators(object);
    });
}

// Does not mark an edit, which lets ReplaceContent use it during undo and redo; a choice by the
// user goes through SetBackground.
void LevelEditor::ApplyBackground(const std::string& path)
{
    backgroundPath = path;
    if (auto* renderer = background.get())
    {
        renderer->SetSprite(path);
        renderer->SetFrame(0);
    }
}

void LevelEditor::SetBackground(const std::string& path, int id)
{
    backgroundId = id;
    ApplyBackground(path);
    MarkEdited();
}

// Unlike ReplaceContent, this spares objects that are not removable and keeps the background. It
// counts as an edit, so undo can bring the objects back.
void LevelEditor::Clear()
{
    for (LevelObjectController* c : PlacedObjects())
    {
        if (c->isRemovable)
        {
            engine::Destroy(&c->gameObject());
        }
    }
    if (objectControl)
    {
        objectControl->Reset();
    }
    selectedObject = nullptr;
    MarkEdited();
}

// The old object is deselected before the new one is selected, so picking the same object twice
// leaves it selected. Null just ends the selection.
void LevelEditor::Select(LevelObjectController* levelObject)
{
    if (LevelObjectController* old = selectedObject.get())
    {
        old->DeSelect();
    }
    if (levelObject)
    {
        levelObject->Select();
    }
    selectedObject = levelObject;
}

std::vector<LevelItemData> LevelEditor::GetBricks(int set) const
{
    // Sets count from 1: set 1 reads levelObjects[0], while 0 or a number above the size gives an
    // empty list.
    return set >= 1 && set <= static_cast<int>(levelObjects.size()) ? levelObjects[static_cast<size_t>(set - 1)].bricks
                                                                    : std::vector<LevelItemData>{};
}

std::vector<std::string> LevelEditor::GetBackgrounds(int set) const
{
    return set >= 1 && set <= static_cast<int>(levelObjects.size())
               ? levelObjects[static_cast<size_t>(set - 1)].backgrounds
               : std::vector<std::string>{};
}

std::string LevelEditor::GetBackgroundPath(int set) const
{
    return set >= 1 && set <= static_cast<int>(levelObjects.size())
               ? levelObjects[static_cast<size_t>(set - 1)].backgroundPath
               : std::string{};
}

bool LevelEditor::IsKnownTemplate(const std::string& path) const
{
    return LevelValidation::Offers(levelObjects, items, path);
}

// Advice only: Save and SendMail show this text and go ahead regardless. An empty text means there
// is nothing to report.
std::string LevelEditor::Warnings(const LevelData& record) const
{
    return LevelValidation::Summary(
        LevelValidation::Check(record, [this](const std::string& path) { return IsKnownTemplate(path); }));
}

std::vector<LevelItemData> LevelEditor::GetTraps() const
{
    return items.traps;
}

std::vector<LevelItemData> LevelEditor::GetItems() const
{
    return items.items;
}

void LevelEditor::ShowTrash(bool isShow)
{
    if (engine::GameObject* area = trash.get())
    {
        area->SetActive(isShow);
    }
}

bool LevelEditor::IsOverTrash() const
{
    engine::GameObject* area = trash.get();
    // A hidden area is never hit, so ShowTrash(true) has to come before a drop can land on it.
    if (!area || !area->activeInHierarchy())
    {
        return false;
    }
    auto* rect = area->GetComponent<engine::RectTransform>();
    return rect && rect->ContainsScreenPoint(engine::Input::pointerPosition());
}

// Returns the mail link even when no program opened it; an empty result means the file could not
// be read. A text that is no level is still mailed, with a warning on the status line.
std::optional<std::string> LevelEditor::SendMail(const std::string& file)
{
    engine::FileRead text = engine::ReadRegularFile(file, LevelData::MAX_TEXT_BYTES);
    if (!text.ok())
    {
        engine::Log::Error("Level not mailed: " + text.error);
        return std::nullopt;
    }
    if (instance)
    {
        std::string error;
        std::optional<LevelData> record = LevelData::Create(text.text, &error);
        const std::string warnings = record ? instance->Warnings(*record) : "no level: " + error;
        if (!warnings.empty())
        {
            instance->ShowStatus("Mailed, but: " + warnings);
        }
    }
    const std::string subject = MyEscapeURL(PRODUCT_NAME);
    const std::string body = MyEscapeURL(text.text);
    std::string url = std::string("mailto:") + QUARRAPIN_MAIL_RECIPIENT + "?subject=" + subject + "&body=" + body;
    engine::UrlOpener* opener = engine::Runtime::Current().services().Find<engine::UrlOpener>();
    const bool opened = opener && opener->Open(url);
    engine::Log::Info("Send email " + url);
    if (!opened && instance)
    {
        instance->ShowStatus("No mail program took the level");
    }
    return url;
}

// Works byte by byte, so one character may give several escapes: the bytes C3 A9 become "%c3%a9".
std::string LevelEditor::MyEscapeURL(std::string_view text)
{
    static const char* const HEX = "0123456789abcdef";
    std::string out;
    // At worst each byte turns into three characters, so this one reservation is enough.
    out.reserve(text.size() * 3);
    for (char ch : text)
    {
        // Plain char may be signed; a negative value shifted right would index before the start of
        // HEX.
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '(' ||
                          c == ')' || c == '*' || c == '-' || c == '.' || c == '_' || c == '~';
        if (keep)
        {
            out += static_cast<char>(c);
        }
        else if (c == ' ')
        {
            // A space would be "+", which the mail link then spells "%20".
            out += "%20";
        }
        else
        {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
    }
    return out;
}

void LevelEditor::UnlockLevel(const engine::InputField& levelText)
{
    const std::string& text = levelText.text();
    if (text.empty())
    {
        return;
    }
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const long n = std::strtol(begin, &end, 10);
    // strtol skips blanks in front but stops at those behind. With this step "12 " passes, while
    // "12a" stops at the letter and is refused.
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r'))
    {
        ++end;
    }
    if (end == begin || !end || *end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX)
    {
        engine::Log::Error("Unlock level: '" + text + "' is not a whole number");
        return;
    }
    const int value = static_cast<int>(n);
    if (value > Attributes::highest_level())
    {
        Attributes::highest_level(value);
    }
    else
    {
        Attributes::SetHighestLevelExactly(value);
    }
    ShowStatus("Highest level " + std::to_string(value));
}

// Only sets a flag and the frame, and does nothing without a live editor. The content is compared
// later in CommitEdit, so a mark without a real change adds no history step.
void LevelEditor::MarkEdited()
{
    if (LevelEditor* editor = instance)
    {
        editor->dirty_ = true;
        editor->dirtyFrame_ = engine::Time::frameCount();
    }
}

void LevelEditor::CommitEdit()
{
    dirty_ = false;
    LevelData now = BuildLevelData();
    // Back from a play-test that reached the treasure: its taps prove this content.
    if (PlayTestRecorder::lastWin)
    {
        if (PlayTestRecorder::lastWin->Proves(now))
        {
            proof_ = std::move(PlayTestRecorder::lastWin);
            ShowStatus("Play-test won: the level is proven winnable");
        }
        // Emptied whether it fitted or not, so a win is tested against one commit only.
        PlayTestRecorder::lastWin.reset();
    }
    // Has to follow the win above, because it tests proof_ against the new content and sets the
    // mark.
    ContentChanged(now);
    // The first content ever committed and a file just loaded become the state that unsaved
    // changes are measured from. Other commits leave it alone, so their edits count as unsaved.
    if (!savedContent || loadedFromFile_)
    {
        savedContent = now;
        loadedFromFile_ = false;
    }
    if (!historyStarted_)
    {
        historyStarted_ = true;
        // Coming back from a play-test of this content: the history goes on.
        if (keptHistory && keptHistory->current() == now)
        {
            history_ = std::move(*keptHistory);
        }
        else
        {
            // The record is moved away here, so it must not be read after this branch; the return
            // below sees to that.
            history_.Reset(std::move(now));
        }
        keptHistory.reset();
        RefreshHistoryButtons();
        return;
    }
    // Record refuses unchanged content, so such a commit neither adds a step nor touches the crash
    // copy.
    if (history_.Record(now))
    {
        recovery_.Changed(now.ToJsonString(), engine::Time::time());
    }
    RefreshHistoryButtons();
}

bool LevelEditor::TakeProof(const LevelProof& proof)
{
    const LevelData now = BuildLevelData();
    // The content is built afresh, so an edit that is not yet committed also makes an outdated
    // proof fail. The held proof then stays.
    if (!proof.Proves(now))
    {
        return false;
    }
    proof_ = proof;
    RefreshProof(now);
    return true;
}

void LevelEditor::RefreshProof(const LevelData& now)
{
    // A proof that no longer fits is kept, so undoing back to the proven content brings the mark
    // back without another search.
    proven_ = proof_ && proof_->Proves(now);
    if (engine::GameObject* mark = proofMark.get())
    {
        mark->SetActive(proven_);
    }
}

// CommitEdit, Undo and Redo call this with the settled record. If it still equals checked_, a
// running check or a shown path stays.
void LevelEditor::ContentChanged(const LevelData& now)
{
    RefreshProof(now);
    // The level a check searches, or found a path for, is no more.
    if (check_ && now != checked_)
    {
        StopCheck("Check stopped: the level changed");
    }
    else if (trace && now != checked_)
    {
        trace->Clear();
    }
}

void LevelEditor::Check()
{
    // The same command starts and stops: a second call during a search abandons it.
    if (check_)
    {
        StopCheck("Check stopped");
        return;
    }
    auto* checker = engine::Runtime::Current().services().Find<LevelChecker>();
    if (!checker)
    {
        ShowStatus("No check in this version of the game");
        return;
    }
    if (dirty_)
    {
        // Settles a pending edit first, so the history and the proof mark describe the same
        // content as the search.
        CommitEdit();
    }
    checked_ = BuildLevelData();
    if (trace)
    {
        trace->Clear();
    }
    check_ = checker->Check(checked_);
    ShowStatus("Checking the level...");
}

void LevelEditor::StepCheck()
{
    if (!check_)
    {
        return;
    }
    // Reports when a slice crosses a multiple of CHECK_REPORT_PLAYS. If that were 100, going from
    // 95 to 103 plays would report and going from 103 to 110 would not.
    const long before = check_->plays();
    if (!check_->Advance())
    {
        // A word now and then that the search goes on.
        if (check_->plays() / CHECK_REPORT_PLAYS != before / CHECK_REPORT_PLAYS)
        {
            ShowStatus("Checking the level... " + std::to_string(check_->plays()) + " plays");
        }
        return;
    }
    // Copied, because result() returns a reference into the check, which is destroyed two lines
    // below.
    const LevelCheck::Result result = check_->result();
    const long plays = check_->plays();
    check_.reset();
    // A level that could not be started ends here as well; its reason goes to the log, while the
    // status line shows just the frame limit.
    if (!result.won)
    {
        engine::Log::Info("Check: " + result.failure + " (" + std::to_string(plays) + " plays)");
        ShowStatus("No win found within " + std::to_string(result.maxFrames) + " frames");
        return;
    }
    const size_t taps = result.replay.taps.size();
    engine::Log::Info("Check: won with " + result.replay.ToJsonString() + " (" + std::to_string(plays) + " plays)");
    if (trace)
    {
        trace->Show(result.path);
    }
    // The proof is tied to the record that was searched, and TakeProof refuses it if the live
    // content differs by now.
    TakeProof({result.replay, LevelProof::CheckOf(checked_)});
    ShowStatus("Winnable in " + std::to_string(taps) + (taps == 1 ? " tap" : " taps"));
}

void LevelEditor::StopCheck(const std::string& why)
{
    check_.reset();
    if (trace)
    {
        trace->Clear();
    }
    ShowStatus(why);
}

void LevelEditor::Undo()
{
    // Ignored while the pointer is down, since a rebuild would destroy an object in the middle of
    // its drag.
    if (engine::Input::GetPointer(0))
    {
        return;
    }
    // A pending edit becomes a step of its own first, so undo takes back that edit and not the one
    // before it.
    if (dirty_)
    {
        CommitEdit();
    }
    std::optional<LevelData> back = history_.Undo();
    if (!back)
    {
        ShowStatus("Nothing to undo");
        return;
    }
    ReplaceContent(*back, true);
    // No commit follows a rebuild that is not marked as edited, so the proof, the check, the crash
    // copy and the buttons are brought up to date here.
    ContentChanged(*back);
    recovery_.Changed(back->ToJsonString(), engine::Time::time());
    RefreshHistoryButtons();
}

void LevelEditor::Redo()
{
    if (engine::Input::GetPointer(0))
    {
        return;
    }
    if (dirty_)
    {
        // If the pending edit changed something, this commit clears the redo list and the answer
        // is "Nothing to redo".
        CommitEdit();
    }
    std::optional<LevelData> again = history_.Redo();
    if (!again)
    {
        ShowStatus("Nothing to redo");
        return;
    }
    ReplaceContent(*again, true);
    ContentChanged(*again);
    recovery_.Changed(again->ToJsonString(), engine::Time::time());
    RefreshHistoryButtons();
}

void LevelEditor::RefreshHistoryButtons()
{
    if (auto* b = undoButton.get())
    {
        b->SetInteractable(history_.CanUndo());
    }
    if (auto* b = redoButton.get())
    {
        b->SetInteractable(history_.CanRedo());
    }
}

void LevelEditor::RestoreRecovery()
{
    if (!recovered_)
    {
        return;
    }
    ReplaceContent(*recovered_, true);
    // Emptied so that a second confirmation restores nothing.
    recovered_.reset();
    // Unlike undo, a restored level counts as an edit, so once the history has started it becomes
    // a step that can be undone.
    MarkEdited();
    ShowStatus("Unsaved level restored");
}

void LevelEditor::DiscardRecovery()
{
    recovered_.reset();
    // Removes the stored copy too, so a later run does not offer it again.
    LevelRecovery::Remove();
    if (restoreAlert)
    {
        restoreAlert->Close();
    }
}

void LevelEditor::Leave()
{
    // Set before the scene changes, because OnDestroy reads it to decide between removing and
    // flushing the crash copy.
    cleanExit_ = true;
    Scenes::Load(Scenes::MAIN_MENU);
}

// The text is kept and logged even in a scene without a toast.
void LevelEditor::ShowStatus(const std::string& text)
{
    status_ = text;
    engine::Log::Info("Editor: " + text);
    if (auto* t = toast.get())
    {
        t->Show(text);
    }
}

} // namespace game
