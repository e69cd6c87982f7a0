/*
 * Places a level object, registers it, pauses its animator and repeats its sound. Start calls Init
 * before CheckGameState, so a subclass's own set-up is done before the item joins the game
 * manager's list. After that, Update runs only as long as there is a sound to repeat.
 */
#include "game/objects/item.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/audio/sound_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_data.h"

namespace game
{

Item::Item()
{
    // Animation events reach the item by this name.
    Publish("AnimationEvent", [this] { AnimationEvent(); });
}

void Item::Start()
{
    Init();
    CheckGameState();
}

void Item::Update()
{
    if (!haveSound || !(customSoundLength > 0.0f))
    {
        // No looping sound, and none comes later (the sound is only ever switched off): nothing to do per frame.
        StopUpdates();
        return;
    }
    CheckSFXPlay();
}

void Item::LoadData(const LevelObjectData& data)
{
    transform().SetPosition(data.pos);
    transform().SetLocalScale(data.scale);
    transform().SetEulerAngles(data.rot);
}

void Item::Pause(bool isPause)
{
    if (!isDisableAnimatorOnPause)
    {
        return;
    }
    if (auto* animator = gameObject().GetComponent<engine::Animator>())
    {
        animator->SetEnabled(!isPause);
    }
}

void Item::CheckGameState()
{
    GameState state = GameManager::GetState();
    if (state != GameState::PLAYING)
    {
        Pause(true);
    }
    // In NOT_AVAILABLE the item is paused but not listed, and the game manager's instance is not
    // touched.
    if (state != GameState::NOT_AVAILABLE)
    {
        GameManager::instance->items.push_back(this);
    }
    if (haveSound && SoundManager::instance)
    {
        if (auto* source = gameObject().GetComponent<engine::AudioSource>())
        {
            SoundManager::instance->AddSource(source);
        }
    }
}

void Item::CheckSFXPlay()
{
    if (GameManager::GetState() != stateToPlaySFX)
    {
        return;
    }
    if (!(customSoundLength > 0.0f) || !haveSound)
    {
        return;
    }
    // The timer starts at 0 and stands still in other game states, so with a length of 3 the first
    // play comes just over three seconds into the chosen state.
    if (fxTimer > customSoundLength)
    {
        fxTimer = 0.0f;
        if (auto* s = sound.get())
        {
            s->Play();
        }
    }
    else
    {
        fxTimer += engine::Time::deltaTime();
    }
}

} // namespace game
