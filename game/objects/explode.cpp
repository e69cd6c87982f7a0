/*
 * Reacts only to an object that carries a PlayerController: the touch kills it with BURNING_DEAD
 * and enables the animator, whose event then destroys the bomb's whole object. Start runs the
 * Trap's start first.
 */
#include "game/objects/explode.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "game/player/player_controller.h"

namespace game
{

void Explode::Start()
{
    Trap::Start();
    Require(animator, "animator");
}

void Explode::OnTriggerEnter(engine::Collider& other)
{
    auto* player = other.gameObject().GetComponent<PlayerController>();
    if (!player)
    {
        return;
    }
    player->Dead(PlayerController::BURNING_DEAD);
    if (auto* a = animator.get())
    {
        a->SetEnabled(true);
    }
}

void Explode::AnimationEvent()
{
    engine::Destroy(&gameObject());
}

} // namespace game
