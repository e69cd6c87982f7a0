#pragma once
// Runs one play of one level in the play scene: puts the selected character
// in, shows the gameplay tutorial once per installation, holds the game
// state every level object follows, pauses and resumes, and settles the
// outcome (stars, lives, gems, the highest level, dialogs, analytics, the
// interstitial). It also offers the actions of the play scene's buttons.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/template_registry.h"
#include "game/gameplay/game_state.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace game
{

class HUDController;
class Item;
class PlayerController;

class GameManager : public engine::Behaviour
{
  public:
    using State = GameState;

    static inline GameManager* instance = nullptr;
    // Set when lives were bought with a gem; the HUD shows its information dialog.
    static inline bool isPaidLives = false;
    // The tutorial is still to be shown in this play scene.
    static inline bool isShowTutorial = false;
    // How the last play ended, noted by FinishLevel as it stores the outcome, so that the headless tools follow
    // a play without reading the store every frame. It outlives the scene a loss reloads.
    enum class Outcome
    {
        NONE,
        WON,
        LOST
    };
    static inline Outcome lastOutcome = Outcome::NONE;

    // Scene configuration.
    engine::Ref<PlayerController> player; // the default character
    engine::Ref<HUDController> hud;
    std::vector<engine::TemplateRef> players; // extra characters: element N - 1 is character N
    engine::TemplateRef tutorialTemplate;

    // Items that registered when they started (never pruned; destroyed ones read as null).
    std::vector<engine::Ref<Item>> items;
    // Set by the treasure when the level is won.
    bool isComplete = false;

    static State GetState()
    {
        return instance ? instance->state : State::NOT_AVAILABLE;
    }
    static PlayerController* GetPlayer();
    static bool IsPlayerTag(const std::string& tag);
    // The lives this play goes by: the player's, or a play-test's own.
    static int Lives();
    // The character has been killed and its death has not yet ended the play.
    bool IsPlayerDying() const;
    // Pauses (opening the pause dialog) when the level is being played and
    // the character is not dying; whether it did. The loss of focus pauses
    // through this.
    bool PauseIfPlaying();
    // The pause control and the back key: as PauseIfPlaying, and also at
    // "Tap to start", so the player can leave a level without starting it;
    // resuming then waits for the first tap again.
    bool PauseByPlayer();

    void SetState(State state);
    void StartGame();
    void FinishLevel(bool isComplete);
    void AddStartGameEvent(const std::string& name, std::function<void()> action);
    void RemoveOnStartGameEvent(const std::string& name);

    // Bound to the play scene's controls.
    void Pause(bool isPause);
    void CloseInfoPanel();
    void PlayNextLevel();
    void ReloadGameScene();
    void PayAndReplay();
    void BackToLevelEditor();
    void BackToMainMenu();
    void ShowAdmobBanner(bool isShow);

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SwitchPlayer();
    void PauseItems(bool isPause);
    // Guns, blow-guns and the bullets in flight, which are not items: they
    // stand still with the pause too, so a paused character is never shot.
    void PauseShooters(bool isPause);

    State state = State::START;
    // The state Pause(false) goes back to: PLAYING, or START when paused before the first tap.
    State resumeState = State::PLAYING;
    std::map<std::string, std::function<void()>> onGameStartListener;
};

} // namespace game
