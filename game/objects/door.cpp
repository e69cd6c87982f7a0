#include "game/objects/door.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "game/gameplay/game_manager.h"
#include "game/player/player_controller.h"

namespace game
{

Door::Door()
{
    Publish("OnOpen", [this] { OnOpen(); });
}

void Door::Start()
{
    Require(animator, "animator");
    PlayerController* player = GameManager::GetPlayer();
    if (player)
    {
        player->gameObject().SetActive(false);
        player->SetState(PlayerController::State::PAUSE);
    }
    GameState state = GameManager::GetState();
    if (state == GameState::START || state == GameState::PAUSE)
    {
        if (auto* a = animator.get())
        {
            a->SetEnabled(false);
        }
        engine::Ref<engine::Animator> doorAnimator = animator;
        GameManager::instance->AddStartGameEvent(gameObject().name(), [doorAnimator] {
            if (auto* a = doorAnimator.get())
            {
                a->SetEnabled(true);
            }
        });
    }
}

void Door::OnOpen()
{
    PlayerController* player = GameManager::GetPlayer();
    if (!player)
    {
        return;
    }
    player->transform().SetPosition(transform().position());
    player->gameObject().SetActive(true);
    // Pausing does not stop the door, so it can stand open while the game
    // is paused: the character then waits at the door, frozen, and runs
    // when the game resumes (as every resume sets it playing).
    const bool playing = GameManager::GetState() == GameState::PLAYING;
    player->SetState(playing ? PlayerController::State::PLAY : PlayerController::State::PAUSE);
}

} // namespace game
