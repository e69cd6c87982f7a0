#pragma once
// Base behaviour of everything a level places: bricks, traps, shooters, the
// door and the treasure. It takes the placement from the level record,
// registers with the game manager (whose pausing switches its animator) and
// the sound manager, and repeats a sound while the game is in a chosen state.
//
// A subclass that has a start or per-frame step of its own replaces this
// one's entirely, which decides what registers and what pauses.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/gameplay/game_state.h"

#include <string>

namespace engine
{
class AudioSource;
}

namespace game
{

struct LevelObjectData;

class Item : public engine::Behaviour
{
  public:
    // Resource path of the object's own template, written into level records.
    std::string path;

    // Applies the placement of a level record entry: position, scale, then rotation.
    void LoadData(const LevelObjectData& data);
    // Stops or restarts the item's animation.
    void Pause(bool isPause);
    // Raised by the object's animation events; empty here.
    virtual void AnimationEvent()
    {
    }

    Item();
    void Start() override;
    void Update() override;

    // Template configuration.
    bool isDisableAnimatorOnPause = true;
    bool haveSound = false;
    engine::Ref<engine::AudioSource> sound;
    float customSoundLength = 3.0f;
    GameState stateToPlaySFX = GameState::PLAYING;

  protected:
    virtual void Init()
    {
    }
    virtual void CheckGameState();
    void CheckSFXPlay();

  private:
    float fxTimer = 0.0f;
};

} // namespace game
