/*
 * Resets, sets aside and restores state that lives in static members of several classes. Take and
 * Put mirror each other field by field, so a static added to one needs its line in the other and a
 * field to hold it. Instances are kept as plain pointers, which neither own the objects nor keep
 * them alive.
 */
#include "game/game_statics.h"

#include "game/ads/admob_controller.h"
#include "game/audio/sound_manager.h"
#include "game/editor/object_control_panel.h"
#include "game/editor/level_editor.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/play_test_recorder.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/ui/main_menu.h"
#include "game/ui/map_selector.h"

#include <utility>

namespace game
{

// This only overwrites the statics and destroys no object; an instance pointer set to null here
// leaves its object as it was.
void ResetGameStatics()
{
    AdmobController::instance = nullptr;
    LevelManager::ResetStatics();
    LevelList::Reset();
    GameManager::instance = nullptr;
    GameManager::isPaidLives = false;
    GameManager::isShowTutorial = false;
    PlayTestRecorder::lastWin.reset();
    GameManager::lastOutcome = GameManager::Outcome::NONE;
    SoundManager::instance = nullptr;
    MainMenu::instance = nullptr;
    MainMenu::isShowTutorial = false;
    MainMenu::bannerBaseUrl = MainMenu::BANNER_BASE_URL;
    MainMenu::bannerChance = MainMenu::BANNER_CHANCE;
    LevelEditor::ResetStatics();
    MapSelector::instance = nullptr;
}

// Numbers, flags and pointers are copied, so their statics keep the old values after this call;
// only the optionals are moved out. A moved-from optional that held a value still reports one, so
// it must not be taken for empty.
GameStatics GameStatics::Take()
{
    GameStatics s;
    s.admob = AdmobController::instance;
    s.level = LevelManager::level;
    s.data = std::move(LevelManager::data);
    s.unlockLevel = LevelManager::unlockLevel;
    s.isPlayTest = LevelManager::isPlayTest;
    s.levelManager = LevelManager::instance;
    s.gameManager = GameManager::instance;
    s.isPaidLives = GameManager::isPaidLives;
    s.isShowTutorial = GameManager::isShowTutorial;
    s.lastWin = std::move(PlayTestRecorder::lastWin);
    s.lastOutcome = GameManager::lastOutcome;
    s.soundManager = SoundManager::instance;
    s.mainMenu = MainMenu::instance;
    // MainMenu and GameManager each have their own isShowTutorial, and LevelManager and
    // LevelEditor their own level; the separate fields keep them from being mixed up.
    s.isShowMenuTutorial = MainMenu::isShowTutorial;
    s.mapSelector = MapSelector::instance;
    s.editor = LevelEditor::instance;
    s.objectControl = ObjectControlPanel::instance;
    s.tempData = std::move(LevelEditor::tempData);
    s.editorLevel = LevelEditor::level;
    s.keptHistory = std::move(LevelEditor::keptHistory);
    s.recoveryChecked = LevelEditor::recoveryChecked;
    return s;
}

// Use it once per Take, since a second call would write back moved-from values. The pointers are
// restored unchecked, so the objects they name must still exist. Whatever the other run left in
// these statics is overwritten.
void GameStatics::Put()
{
    AdmobController::instance = admob;
    LevelManager::level = level;
    LevelManager::data = std::move(data);
    LevelManager::unlockLevel = unlockLevel;
    LevelManager::isPlayTest = isPlayTest;
    LevelManager::instance = levelManager;
    GameManager::instance = gameManager;
    GameManager::isPaidLives = isPaidLives;
    GameManager::isShowTutorial = isShowTutorial;
    PlayTestRecorder::lastWin = std::move(lastWin);
    GameManager::lastOutcome = lastOutcome;
    SoundManager::instance = soundManager;
    MainMenu::instance = mainMenu;
    MainMenu::isShowTutorial = isShowMenuTutorial;
    MapSelector::instance = mapSelector;
    LevelEditor::instance = editor;
    ObjectControlPanel::instance = objectControl;
    LevelEditor::tempData = std::move(tempData);
    LevelEditor::level = editorLevel;
    LevelEditor::keptHistory = std::move(keptHistory);
    LevelEditor::recoveryChecked = recoveryChecked;
}

} // namespace game
