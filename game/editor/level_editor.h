#pragma once
// The controller of the level editor scene. It turns the scene's placed
// objects into a level record and back, keeps the level files of the "Data"
// folder (save, list, read, delete), hands the content to the play scene for
// a play-test and restores it on the way back, holds the palettes'
// catalogues and the level set, and answers the back key, the trash area,
// the mail link and the developer's unlock field.
//
// Beyond that it keeps the editing history (undo and redo of every edit) and
// the crash copy of the content (LevelRecovery).
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/template_registry.h"
#include "game/editor/edit_history.h"
#include "game/editor/level_check.h"
#include "game/editor/level_item_data.h"
#include "game/editor/level_recovery.h"
#include "game/levels/level_data.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Button;
class GameObject;
class InputField;
class SpriteRenderer;
} // namespace engine

namespace game
{

class Alert;
class GameStatics;
class Item;
class LevelObjectController;
class ObjectControlPanel;
class SolverTrace;
class Toast;

class LevelEditor : public engine::Behaviour
{
  public:
    static inline LevelEditor* instance = nullptr;
    // The content as it stood when the last play-test began; the editor restores it when it starts.
    static inline std::optional<std::string> tempData;
    // The level set whose bricks and backgrounds the palettes show (from 1).
    static inline int level = 1;

    static constexpr const char* DATA_FOLDER = "Data";
    static constexpr const char* DEFAULT_BACKGROUND = "Background/Level1/lv1";
    static constexpr const char* PRODUCT_NAME = "Quarrapin";
    // The check says how far it got every this many plays.
    static constexpr long CHECK_REPORT_PLAYS = 50;
    // The developer's quick way out of a level file name that has nothing left.
    static constexpr const char* DEFAULT_FILE_NAME = "level";

    // Scene configuration.
    std::vector<LevelObjectList> levelObjects;
    TrapList items;
    engine::Ref<engine::GameObject> trash;
    engine::Ref<ObjectControlPanel> objectControl;
    engine::TemplateRef targetTemplate;
    engine::Ref<Alert> alert;
    engine::Ref<engine::SpriteRenderer> background;
    // The "Restore unsaved level?" offer, the status toast, and the history buttons.
    engine::Ref<Alert> restoreAlert;
    engine::Ref<Toast> toast;
    engine::Ref<engine::Button> undoButton;
    engine::Ref<engine::Button> redoButton;
    // Shown while the content is proven winnable.
    engine::Ref<engine::GameObject> proofMark;
    // Where the winning path a check found is drawn.
    engine::Ref<SolverTrace> trace;

    int backgroundId = 0;
    std::string backgroundPath = DEFAULT_BACKGROUND;
    engine::Ref<LevelObjectController> selectedObject;

    // The record of the editor's content (tempData is not touched).
    LevelData BuildLevelData() const;

    void Play();
    // Play-tests a level file; false (with the reason in the status line) when it cannot be read or the play
    // scene would not build it whole (LevelLimits).
    static bool Play(const std::string& path);

    std::string GetPath() const;
    std::string GetPath(std::string_view fileName) const;
    // Writes the content to "Data"/NAME.json; false (with the reason in the
    // status line and the log) when the name is refused or the write failed,
    // and then the old file is as it was. What the level lacks to be played
    // is told in the status line; it is saved all the same.
    bool Save(const std::string& fileName);
    std::vector<std::string> GetFiles() const;
    static void Remove(const std::string& fileName);
    // Loads a level file into the editor; false (with the reason in the status line) when it cannot be read.
    // A file that is no level, or one the play scene would not build whole (LevelLimits), changes nothing and
    // says why in the status line.
    static bool LoadLevel(const std::string& path);
    // Replaces the content by the record; false, and nothing changed, for none or for a record beyond the
    // game's limits (told in the status line).
    static bool LoadLevel(const std::optional<LevelData>& data);
    void Clear();
    // Puts a background behind the level (the background palette's choice; an edit).
    void SetBackground(const std::string& path, int id);
    void Select(LevelObjectController* levelObject);

    std::vector<LevelItemData> GetBricks(int set) const;
    std::vector<std::string> GetBackgrounds(int set) const;
    std::string GetBackgroundPath(int set) const;
    // Whether a template is one the palettes offer (what the editor and the play scene place).
    bool IsKnownTemplate(const std::string& path) const;
    // What the level lacks to be played, as one line ("" when nothing): told before saving or mailing.
    std::string Warnings(const LevelData& record) const;
    std::vector<LevelItemData> GetTraps() const;
    std::vector<LevelItemData> GetItems() const;

    void ShowTrash(bool isShow);
    // Whether the pointer is over the shown trash area (a dragged object dropped there is deleted).
    bool IsOverTrash() const;

    // The mail link of a level file, handed to the run's URL opener (the
    // platform's mail application); nothing when the file is unreadable.
    static std::optional<std::string> SendMail(const std::string& file);
    static std::string MyEscapeURL(std::string_view text);
    void UnlockLevel(const engine::InputField& levelText);

    // Any placed object, the background or the content changed: the edit is
    // recorded (history and crash copy) once the frame's changes have settled
    // and no finger is down.
    static void MarkEdited();
    void Undo();
    void Redo();
    const EditHistory& history() const
    {
        return history_;
    }
    LevelRecovery& recovery()
    {
        return recovery_;
    }
    void RestoreRecovery();
    void DiscardRecovery();
    // Leaves the editor for the main menu (after the confirmation).
    void Leave();
    // The confirmations of the Home control and of the back key with no
    // dialog open; with unsaved changes they say so.
    void AskLeave();
    void AskQuit();
    // The content differs from what was last saved to or loaded from a file
    // (or, before either, from what the editor first started with in this run).
    bool HasUnsavedChanges() const;

    // The proof that the content as it stands can be won (from a play-test
    // that reached the treasure, a solver's win, or a loaded file), or none.
    // Any edit puts it aside; it comes back only with the very content it
    // was won with.
    const LevelProof* proof() const
    {
        return proven_ ? &*proof_ : nullptr;
    }
    // Keeps a proof for the content it names; a proof of other content is refused.
    bool TakeProof(const LevelProof& proof);

    // The "Check" control: searches, off the editor's frames, for taps that
    // win the content as it stands ("Winnable in N taps", the path drawn over
    // the level, and the taps kept as the level's proof; or "No win found
    // within T frames"). Pressed while a check runs, it stops it; an edit stops
    // it too. Needs the run's LevelChecker service.
    void Check();
    bool isChecking() const
    {
        return check_ != nullptr;
    }

    // The last status message ("" when none).
    const std::string& status() const
    {
        return status_;
    }
    void ShowStatus(const std::string& text);

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Back to the values of a fresh start of the application.
    static void ResetStatics();

  private:
    void InitOnSceneItems();
    void InitLevelObject(Item& item);
    LevelData GetLevelData();
    // Replaces the content by a record the play scene builds whole; otherwise changes nothing and tells
    // "`source` not loaded: why" in the status line.
    bool LoadWhole(const LevelData& data, const std::string& source);
    // Replaces every placed object by the record's (the history's restore too).
    void ReplaceContent(const LevelData& data, bool takeBackgroundId);
    void ApplyBackground(const std::string& path);
    void CommitEdit();
    void RefreshHistoryButtons();

    void RefreshProof(const LevelData& now);
    // The content is now `now` (an edit settled, an undo, a redo): the proof, the check and its path follow.
    void ContentChanged(const LevelData& now);
    void StepCheck();
    void StopCheck(const std::string& why);

    EditHistory history_;
    LevelRecovery recovery_;
    std::optional<LevelProof> proof_;
    bool proven_ = false;
    std::unique_ptr<LevelCheck> check_;
    LevelData checked_;
    std::optional<LevelData> recovered_;
    bool dirty_ = false;
    long dirtyFrame_ = 0;
    bool historyStarted_ = false;
    bool leavingForPlay_ = false;
    bool cleanExit_ = false;
    std::string status_;

    friend class GameStatics;
    // Kept while a play-test runs, so that undo goes on after coming back.
    static inline std::optional<EditHistory> keptHistory;
    // The first start of the editor in a run looks for a crash copy.
    static inline bool recoveryChecked = false;
    // The content as last saved or loaded (it outlives play-tests); none before the first settles.
    static inline std::optional<LevelData> savedContent;
    // A file was loaded: its content, once settled, is the saved one.
    bool loadedFromFile_ = false;
};

} // namespace game
