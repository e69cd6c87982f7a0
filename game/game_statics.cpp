#include "game/game_statics.h"

#include "game/ads/admob_controller.h"
#include "game/audio/sound_manager.h"
#include "game/editor/level_editor.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/play_test_recorder.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/ui/main_menu.h"
#include "game/ui/map_selector.h"

namespace game
{

void ResetGameStatics()
{
    AdmobController::instance = nullptr;
    LevelManager::ResetStatics();
    LevelList::Reset();
    GameManager::instance = nullptr;
    GameManager::isPaidLives = false;
    GameManager::isShowTutorial = false;
    PlayTestRecorder::lastWin.reset();
    SoundManager::instance = nullptr;
    MainMenu::instance = nullptr;
    MainMenu::isShowTutorial = false;
    MainMenu::bannerBaseUrl = MainMenu::BANNER_BASE_URL;
    MainMenu::bannerChance = MainMenu::BANNER_CHANCE;
    LevelEditor::ResetStatics();
    MapSelector::instance = nullptr;
}

} // namespace game
