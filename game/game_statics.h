#pragma once
// The game's statics that outlive a scene (progression, the editor's
// play-test copy, tutorial flags). A new application run starts them afresh.
#include "game/editor/edit_history.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_data.h"
#include "game/levels/level_proof.h"

#include <optional>
#include <string>

namespace game
{

class AdmobController;
class LevelEditor;
class LevelManager;
class MainMenu;
class MapSelector;
class ObjectControlPanel;
class SoundManager;

void ResetGameStatics();

// The values of every static above, kept aside while another run plays in
// the same process (the editor's check of a level plays the level headless
// in slices between its own frames) and put back afterwards.
class GameStatics
{
  public:
    // The statics as they are now, moved out: until Put sets them again they hold nothing to rely on.
    static GameStatics Take();
    // Makes them what they were when taken (moved in: this holds nothing to rely on afterwards).
    void Put();

  private:
    AdmobController* admob = nullptr;
    int level = 0;
    std::optional<LevelData> data;
    int unlockLevel = -1;
    bool isPlayTest = false;
    LevelManager* levelManager = nullptr;
    GameManager* gameManager = nullptr;
    bool isPaidLives = false;
    bool isShowTutorial = false;
    std::optional<LevelProof> lastWin;
    GameManager::Outcome lastOutcome = GameManager::Outcome::NONE;
    SoundManager* soundManager = nullptr;
    MainMenu* mainMenu = nullptr;
    bool isShowMenuTutorial = false;
    MapSelector* mapSelector = nullptr;
    LevelEditor* editor = nullptr;
    ObjectControlPanel* objectControl = nullptr;
    std::optional<std::string> tempData;
    int editorLevel = 1;
    std::optional<EditHistory> keptHistory;
    bool recoveryChecked = false;
};

} // namespace game
