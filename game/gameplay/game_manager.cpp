#include "game/gameplay/game_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/services/analytics.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/event_system.h"
#include "game/ads/admob_controller.h"
#include "game/gameplay/hud_controller.h"
#include "game/gameplay/lc_dialog.h"
#include "game/gameplay/play_test_recorder.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/objects/blow_gun_controller.h"
#include "game/objects/bullet_controller.h"
#include "game/objects/gun_controller.h"
#include "game/objects/item.h"
#include "game/player/player_controller.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"
#include "game/ui/dialog.h"

#include <algorithm>

namespace game
{
namespace
{
// Mutes a dialog's own sound source unless sound is on.
void MuteDialogSound(Dialog* dialog)
{
    if (!dialog)
    {
        return;
    }
    if (auto* source = dialog->gameObject().GetComponent<engine::AudioSource>())
    {
        if (!Attributes::soundOn())
        {
            source->SetMute(true);
        }
    }
}
} // namespace

PlayerController* GameManager::GetPlayer()
{
    return instance ? instance->player.get() : nullptr;
}

bool GameManager::IsPlayerTag(const std::string& tag)
{
    PlayerController* p = GetPlayer();
    return p && p->gameObject().tag() == tag;
}

int GameManager::Lives()
{
    return LevelManager::isPlayTest ? LevelManager::playTestLives : Attributes::lives();
}

bool GameManager::IsPlayerDying() const
{
    const PlayerController* p = player.get();
    return p && p->playerState == PlayerController::State::DEAD && state != State::GAMEOVER;
}

bool GameManager::PauseIfPlaying()
{
    if (state != State::PLAYING || IsPlayerDying())
    {
        return false;
    }
    Pause(true);
    return true;
}

bool GameManager::PauseByPlayer()
{
    if (state != State::START)
    {
        return PauseIfPlaying();
    }
    Pause(true);
    return true;
}

void GameManager::OnCreate()
{
    instance = this;
    AdmobController::CreateInstance();
    SwitchPlayer();
    engine::KeyValueStore* store = engine::ServiceOf<engine::KeyValueStore>(*this);
    int tutorial = store ? store->GetInt(Strings::SHOW_GAME_TUTORIAL, 0) : 0;
    isShowTutorial = tutorial == 0;
    // Spent once: every later play scene (each level, each death's reload) writes nothing before its outcome.
    if (store && isShowTutorial)
    {
        store->SetInt(Strings::SHOW_GAME_TUTORIAL, 1);
    }
}

void GameManager::OnDestroy()
{
    if (instance == this)
    {
        instance = nullptr;
    }
}

void GameManager::SwitchPlayer()
{
    engine::KeyValueStore* store = engine::ServiceOf<engine::KeyValueStore>(*this);
    int selected = store ? store->GetInt(Strings::SELECTED_PLAYER, 0) : 0;
    if (selected == 0 || selected < 0 || selected > static_cast<int>(players.size()))
    {
        return;
    }
    if (PlayerController* current = player.get())
    {
        engine::Destroy(&current->gameObject());
    }
    engine::GameObject* chosen = engine::Instantiate(players[static_cast<size_t>(selected - 1)].path);
    player = chosen ? chosen->GetComponentInChildren<PlayerController>(true) : nullptr;
}

void GameManager::Start()
{
    PauseItems(true);
    if (auto* analytics = engine::ServiceOf<engine::AnalyticsService>(*this))
    {
        analytics->LogScreen(LevelManager::isPlayTest
                                 ? "GamePlay Play-test"
                                 : "GamePlay Level " + LevelManager::LevelToString(LevelManager::level));
    }
}

void GameManager::Update()
{
    // Put away (focus lost, minimised, in the background): a level being
    // played waits in the pause dialog instead of running on unattended.
    if (engine::Input::GetFocusLost())
    {
        PauseIfPlaying();
    }
    // A press is the primary button or a finger going down; it is on the UI
    // when the pointer, or that finger, is over a UI element. Only a press
    // asks the UI (the question walks every element).
    bool pointerDown = engine::Input::GetPointerDown(0);
    bool touchDown = engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::BEGAN;
    if (!pointerDown && !touchDown)
    {
        return;
    }
    bool overUi = false;
    if (auto* events = gameObject().runtime().GetSystem<engine::EventSystem>())
    {
        overUi = (pointerDown && events->IsPointerOverUi()) ||
                 (touchDown && events->IsPointerOverUi(engine::Input::GetTouch(0).fingerId));
    }
    if (overUi)
    {
        if (auto* h = hud.get())
        {
            h->PlayButtonSFX();
        }
    }
    if (state == State::START && !overUi)
    {
        // The first play of an installation: the press that would start the
        // game opens the tutorial instead, whose end starts the game.
        if (isShowTutorial)
        {
            isShowTutorial = false;
            SetState(State::TUTORIAL);
        }
        else
        {
            StartGame();
        }
    }
}

void GameManager::PauseItems(bool isPause)
{
    // The list is never pruned: a destroyed item reads as null and is passed over.
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (Item* item = items[i].get())
        {
            item->Pause(isPause);
        }
    }
}

void GameManager::PauseShooters(bool isPause)
{
    engine::Runtime& runtime = gameObject().runtime();
    for (GunController* gun : runtime.FindAll<GunController>())
    {
        gun->Pause(isPause);
    }
    for (BlowGunController* gun : runtime.FindAll<BlowGunController>())
    {
        gun->Pause(isPause);
    }
    for (BulletController* bullet : runtime.FindAll<BulletController>())
    {
        bullet->Pause(isPause);
    }
}

void GameManager::SetState(State newState)
{
    state = newState;
    PlayerController* p = player.get();
    switch (newState)
    {
    case State::PLAYING: {
        if (p)
        {
            p->SetState(PlayerController::State::PLAY);
        }
        PauseItems(false);
        // Copy: a listener may register or remove listeners.
        auto listeners = onGameStartListener;
        for (auto& [name, action] : listeners)
        {
            if (action)
            {
                action();
            }
        }
        break;
    }
    case State::PAUSE:
        if (p)
        {
            p->SetState(PlayerController::State::PAUSE);
        }
        break;
    case State::GAMEOVER:
        if (p)
        {
            p->SetState(PlayerController::State::GAME_OVER);
        }
        break;
    case State::TUTORIAL:
        if (tutorialTemplate)
        {
            engine::Instantiate(tutorialTemplate.path);
        }
        break;
    case State::START:
    case State::NOT_AVAILABLE:
        break;
    }
}

void GameManager::StartGame()
{
    SetState(State::PLAYING);
    if (auto* h = hud.get())
    {
        h->SetLifeText();
    }
}

void GameManager::AddStartGameEvent(const std::string& name, std::function<void()> action)
{
    onGameStartListener[name] = std::move(action);
}

void GameManager::RemoveOnStartGameEvent(const std::string& name)
{
    onGameStartListener.erase(name);
}

void GameManager::FinishLevel(bool complete)
{
    HUDController* h = hud.get();
    int level = LevelManager::level;
    // A play-test of the editor's content settles against its own lives and
    // touches no progress: no stars, no highest level, no lives or gems, no
    // analytics report and no advert.
    const bool test = LevelManager::isPlayTest;
    if (complete)
    {
        if (auto* recorder = engine::Runtime::Current().FindBehaviour<PlayTestRecorder>())
        {
            recorder->Won();
        }
        int lives = Lives();
        if (LCDialog* dialog = h ? h->levelCompleteDialog.get() : nullptr)
        {
            MuteDialogSound(dialog);
            dialog->Open();
            dialog->SetStars(lives);
        }
        lastOutcome = Outcome::WON;
        if (test)
        {
            return;
        }
        // Stars, the next level and the lives are one outcome: all of it is kept or none.
        Attributes::Atomically([&] {
            Attributes::SetStars(level, lives);
            Attributes::highest_level(level + 1);
            Attributes::lives(3);
        });
        if (auto* analytics = engine::ServiceOf<engine::AnalyticsService>(*this))
        {
            analytics->LogEvent("GamePlay", "Complete level " + LevelManager::LevelToString(level),
                                "Finish level " + std::to_string(level) + " with " + std::to_string(lives) + " stars");
        }
        return;
    }
    if (test)
    {
        LevelManager::playTestLives = std::max(0, LevelManager::playTestLives - 1);
    }
    else
    {
        // The life lost and the gem a replay earns are one outcome; the reload takes effect after this operation.
        Attributes::Atomically([] {
            Attributes::lives(Attributes::lives() - 1);
            if (Attributes::lives() >= 1)
            {
                Attributes::gems(Attributes::gems() + 1);
            }
        });
    }
    lastOutcome = Outcome::LOST;
    if (Lives() >= 1)
    {
        Scenes::Reload();
        return;
    }
    if (h)
    {
        h->SetLifeText();
        if (Dialog* dialog = h->gameOverDialog.get())
        {
            MuteDialogSound(dialog);
            dialog->Open();
        }
    }
    if (test)
    {
        return;
    }
    if (auto* analytics = engine::ServiceOf<engine::AnalyticsService>(*this))
    {
        analytics->LogEvent("GamePlay", "GameOver at level " + LevelManager::LevelToString(level), std::nullopt);
    }
    if (AdmobController::instance)
    {
        AdmobController::instance->ShowInterstitial();
    }
}

void GameManager::Pause(bool isPause)
{
    HUDController* h = hud.get();
    if (isPause)
    {
        if (state == State::START || state == State::PLAYING)
        {
            resumeState = state;
        }
        SetState(State::PAUSE);
        if (Dialog* dialog = h ? h->pauseDialog.get() : nullptr)
        {
            dialog->Open();
        }
    }
    else
    {
        // Paused at "Tap to start": back to waiting, everything still held.
        const bool waiting = resumeState == State::START;
        resumeState = State::PLAYING;
        SetState(waiting ? State::START : State::PLAYING);
        if (Dialog* dialog = h ? h->pauseDialog.get() : nullptr)
        {
            dialog->Close();
        }
        if (waiting)
        {
            // The items wait for the first tap; the guns fire from the scene's start.
            PauseShooters(false);
            return;
        }
    }
    PauseItems(isPause);
    PauseShooters(isPause);
}

void GameManager::CloseInfoPanel()
{
    if (isShowTutorial)
    {
        SetState(State::TUTORIAL);
        isShowTutorial = false;
    }
    else
    {
        StartGame();
    }
}

void GameManager::PlayNextLevel()
{
    int l = LevelManager::level;
    if (LevelManager::IsShowUnlockNewLevel())
    {
        LevelManager::UnlockLevel(l + 1);
    }
    else
    {
        LevelManager::PlayLevel(l + 1);
    }
}

void GameManager::ReloadGameScene()
{
    if (IsPlayerDying())
    {
        // Replay from the pause dialog during a death: the death ends the
        // play first, as the end of its animation would (the life is lost;
        // a life left replays the level, none opens the game-over dialog).
        HUDController* h = hud.get();
        if (Dialog* dialog = h ? h->pauseDialog.get() : nullptr)
        {
            dialog->Close();
        }
        player->OnAnimationEnd("Dead");
        return;
    }
    if (LevelManager::isPlayTest && LevelManager::playTestLives < 1)
    {
        // A play-test is replayed for free, with full test lives.
        LevelManager::playTestLives = LevelManager::PLAY_TEST_LIVES;
    }
    if (Lives() >= 1)
    {
        Scenes::Reload();
        return;
    }
    HUDController* h = hud.get();
    if (Attributes::gems() <= 0)
    {
        if (h)
        {
            h->ShowToast("Not enough gems!");
        }
    }
    else if (Dialog* dialog = h ? h->livesPurchaseDialog.get() : nullptr)
    {
        dialog->Open();
    }
}

void GameManager::PayAndReplay()
{
    Attributes::PayLives(5);
    if (Attributes::lives() >= 1)
    {
        Scenes::Reload();
    }
}

void GameManager::BackToLevelEditor()
{
    Scenes::Load(Scenes::LEVEL_EDITOR);
    if (AdmobController::instance)
    {
        AdmobController::instance->HideBanner();
    }
}

void GameManager::BackToMainMenu()
{
    Scenes::Load(Scenes::MAIN_MENU);
}

void GameManager::ShowAdmobBanner(bool isShow)
{
    if (!AdmobController::instance)
    {
        return;
    }
    if (isShow)
    {
        AdmobController::instance->ShowBanner();
    }
    else
    {
        AdmobController::instance->HideBanner();
    }
}

} // namespace game
