/*
 * Sends "Dead" on trigger entry as Trap does, but passes true to demand a receiver.
 */
#include "game/objects/trap_component.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace game
{

void TrapComponent::OnTriggerEnter(engine::Collider& other)
{
    if (effect != Trap::Effect::NONE)
    {
        other.gameObject().Deliver("Dead", static_cast<int>(effect), true);
    }
}

} // namespace game
