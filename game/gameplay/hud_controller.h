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
class Toggle;
class UiImage;
class UiText;
} // namespace engine

namespace game
{

class Dialog;
class LCDialog;
class Toast;

class HUDController : public engine::Behaviour
{
  public:
    // Scene configuration.
    engine::Ref<engine::UiText> level;
    engine::Ref<engine::UiText> life;
    engine::Ref<engine::UiText> gemText;
    engine::Ref<Toast> toast;
    std::string soundOn;  // icon of the sound switch with sound on
    std::string soundOff; // and off
    engine::Ref<engine::UiImage> sound;
    engine::Ref<engine::AudioSource> buttonSFX;
    engine::Ref<Dialog> pauseDialog;
    engine::Ref<LCDialog> levelCompleteDialog;
    engine::Ref<Dialog> gameOverDialog;
    engine::Ref<Dialog> infoDialog;
    engine::Ref<Dialog> livesPurchaseDialog;

    void SetLevelText(int level);
    void SetLifeText();
    void ShowToast(const std::string& message);
    void PlayButtonSFX();
    // Bound to the sound switch.
    void ToggleSound();
    // Bound to the information dialog's "do not show again" switch.
    void ToggleInfo(const engine::Toggle& toggle);
    // Bound to the quit control: asks with `confirm` when lives were lost, else leaves.
    void QuitWithConfirm(Dialog* confirm);

    void Start() override;

  private:
    void ShowSoundState();
};

} // namespace game
