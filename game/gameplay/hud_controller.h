#pragma once
// The play scene's overlay: level, lives and gem texts, the sound switch,
// the button click, toasts, and the play scene's dialogs, which the game
// manager opens. After lives were refilled with a gem it shows the
// information dialog and holds the game paused until that is closed.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <string>

namespace engine
{
class AudioSource;
class SpriteRenderer;
class TextRenderer;
} // namespace engine

namespace game
{

class Dialog;
class LCDialog;

class HUDController : public engine::Behaviour
{
  public:
    // Scene configuration.
    engine::Ref<engine::TextRenderer> level;
    engine::Ref<engine::TextRenderer> life;
    engine::Ref<engine::TextRenderer> gemText;
    engine::Ref<engine::TextRenderer> toast;
    std::string soundOn;  // sprite of the sound switch with sound on
    std::string soundOff; // and off
    engine::Ref<engine::SpriteRenderer> sound;
    engine::Ref<engine::AudioSource> buttonSFX;
    engine::Ref<Dialog> pauseDialog;
    engine::Ref<LCDialog> levelCompleteDialog;
    engine::Ref<Dialog> gameOverDialog;
    engine::Ref<Dialog> infoDialog;
    engine::Ref<Dialog> livesPurchaseDialog;
    // Seconds a toast stays up.
    float toastSeconds = 2.0f;

    void SetLevelText(int level);
    void SetLifeText();
    void ShowToast(const std::string& message);
    void PlayButtonSFX();
    void ToggleSound();
    // The "do not show again" switch of the information dialog.
    void ToggleInfo(bool isOn);
    void QuitWithConfirm(Dialog* confirm);

    void Start() override;
    void Update() override;

  private:
    void ShowSoundState();
    float toastLeft = 0.0f;
};

} // namespace game
