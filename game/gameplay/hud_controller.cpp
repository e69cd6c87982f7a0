/*
 * Fills the play scene's texts and sound icon, and answers its sound, information and quit
 * controls. Start shows everything once and nothing here polls afterwards, so code that changes
 * the lives must call SetLifeText to have it seen. The sound switch goes through the stored
 * setting: ToggleSound writes it, tells the sound manager, then ShowSoundState reads it back for
 * the icon and the click's mute. An unset widget reference only skips that widget.
 */
#include "game/gameplay/hud_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/audio/sound_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/state/attributes.h"
#include "game/ui/dialog.h"
#include "game/ui/toast.h"

namespace game
{

void HUDController::Start()
{
    SetLevelText(LevelManager::level);
    if (auto* t = gemText.get())
    {
        t->text = std::to_string(Attributes::gems());
    }
    SetLifeText();
    if (!LevelManager::isPlayTest && Attributes::lives() == 3 && GameManager::isPaidLives)
    {
        // Cleared before the setting is looked at, so one purchase is announced at most once even
        // when the player has turned the dialog off.
        GameManager::isPaidLives = false;
        if (Attributes::settingShowInfo() && GameManager::instance)
        {
            GameManager::instance->SetState(GameState::PAUSE);
            if (auto* d = infoDialog.get())
            {
                d->Open();
            }
        }
    }
    ShowSoundState();
}

void HUDController::SetLevelText(int value)
{
    if (auto* t = level.get())
    {
        t->text = LevelManager::isPlayTest ? std::string("Test") : LevelManager::LevelToString(value);
    }
}

void HUDController::SetLifeText()
{
    if (auto* t = life.get())
    {
        t->text = std::to_string(GameManager::Lives());
    }
}

void HUDController::ShowToast(const std::string& message)
{
    if (auto* t = toast.get())
    {
        t->Show(message);
    }
}

void HUDController::PlayButtonSFX()
{
    if (Attributes::soundOn())
    {
        if (auto* s = buttonSFX.get())
        {
            s->Play();
        }
    }
}

void HUDController::ShowSoundState()
{
    bool on = Attributes::soundOn();
    if (auto* icon = sound.get())
    {
        icon->sprite = on ? soundOn : soundOff;
    }
    if (auto* s = buttonSFX.get())
    {
        s->SetMute(!on);
    }
}

void HUDController::ToggleSound()
{
    // Stored first, because both calls below read the setting back.
    Attributes::soundOn(!Attributes::soundOn());
    if (SoundManager::instance)
    {
        SoundManager::instance->ToggleSound(Attributes::soundOn());
    }
    ShowSoundState();
}

void HUDController::ToggleInfo(const engine::Toggle& toggle)
{
    // The switch means "do not show again", hence the inversion: on stores false, and Start then
    // skips the dialog.
    Attributes::settingShowInfo(!toggle.isOn());
}

// With 2 lives this opens the dialog and returns without leaving; with 3, or in a play-test, it
// leaves at once.
void HUDController::QuitWithConfirm(Dialog* confirm)
{
    // A play-test spends none of the player's lives: nothing to warn about.
    if (!LevelManager::isPlayTest && Attributes::lives() < 3)
    {
        if (confirm)
        {
            confirm->Open();
        }
        return;
    }
    if (GameManager::instance)
    {
        GameManager::instance->BackToMainMenu();
    }
}

} // namespace game
