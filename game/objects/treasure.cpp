/*
 * Turns the player's touch into a won level in two steps: the trigger marks success, ends the play
 * and enables the animator, and AnimationEvent later calls FinishLevel. Start applies the sound
 * setting to the item's source.
 */
#include "game/objects/treasure.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/audio/sound_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/player/player_controller.h"
#include "game/state/attributes.h"

namespace game
{

void Treasure::Start()
{
    Require(animator, "animator");
    if (auto* s = sound.get())
    {
        s->SetMute(!Attributes::soundOn());
        if (haveSound && SoundManager::instance)
        {
            SoundManager::instance->AddSource(s);
        }
    }
}

void Treasure::OnTriggerEnter(engine::Collider& other)
{
    PlayerController* player = GameManager::GetPlayer();
    // The character's own state is checked as well, so one that is already dying cannot win.
    if (GameManager::GetState() != GameState::PLAYING || !player ||
        player->playerState != PlayerController::State::PLAY || !GameManager::IsPlayerTag(other.gameObject().tag()))
    {
        return;
    }
    // Set before the state change, so that whatever SetState runs already sees the success.
    GameManager::instance->isComplete = true;
    GameManager::instance->SetState(GameState::GAMEOVER);
    if (auto* a = animator.get())
    {
        a->SetEnabled(true);
    }
}

void Treasure::AnimationEvent()
{
    if (GameManager::instance)
    {
        GameManager::instance->FinishLevel(true);
    }
    haveSound = false;
}

} // namespace game
