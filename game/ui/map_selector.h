#pragma once
// The controller of the map of levels: the door sound, the back control,
// the sound switch and the unlock sequence that plays when the player has
// just finished the last level of a group (the level-end dialog loads the
// map with LevelManager::unlockLevel set; the door of that level asks the
// map to unlock it).
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <string>

namespace engine
{
class AudioSource;
class UiImage;
} // namespace engine

namespace game
{

class PyramidDoor;
class ScrollController;
class Toast;

class MapSelector : public engine::Behaviour
{
  public:
    static inline MapSelector* instance = nullptr;

    // Scene configuration.
    engine::Ref<ScrollController> scrollController;
    // The unlock sequence is running: doors and the back control refuse taps.
    bool isUnlocking = false;
    // The door sound.
    engine::Ref<engine::AudioSource> sfx;
    // The map's music, muted with the sound like the door.
    engine::Ref<engine::AudioSource> music;
    // Messages such as a level still to come.
    engine::Ref<Toast> toast;
    // The sound switch's icon and its two pictures.
    engine::Ref<engine::UiImage> soundIcon;
    std::string soundOnSprite;
    std::string soundOffSprite;

    // Glides to the farthest unlocked page, then plays `door`'s unlock animation.
    void UnlockLevel(PyramidDoor& door, int level);
    // The sequence ended without leaving the map (the ending, or a level
    // still to come): doors and the back control work again.
    void EndUnlocking();
    void PlayDoorSFX();
    void StopDoorSFX();
    // Bound to the back control and the menu's home button.
    void BackToMainMenu();
    // Bound to the menu's sound switch.
    void ToggleSound();
    void ShowToast(const std::string& message);

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowSoundState();
};

} // namespace game
