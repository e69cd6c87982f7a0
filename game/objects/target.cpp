/*
 * Ends the play when an object with a PlayerController enters the trigger, and raises "Open" on
 * the animator; unlike Treasure it neither sets isComplete nor calls FinishLevel.
 */
#include "game/objects/target.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/gameplay/game_manager.h"
#include "game/player/player_controller.h"

namespace game
{

void Target::Start()
{
    Require(animator, "animator");
}

void Target::OnTriggerEnter(engine::Collider& other)
{
    if (!other.gameObject().GetComponent<PlayerController>() || GameManager::GetState() != GameState::PLAYING)
    {
        return;
    }
    GameManager::instance->SetState(GameState::GAMEOVER);
    if (auto* a = animator.get())
    {
        a->SetBool("Open", true);
    }
}

} // namespace game
