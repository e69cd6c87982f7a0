/*
 * Sends the effect's integer value as "Dead" to whatever enters the trigger; NONE sends nothing.
 */
#include "game/objects/trap.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace game
{

void Trap::OnTriggerEnter(engine::Collider& other)
{
    if (effect != Effect::NONE)
    {
        other.gameObject().Deliver("Dead", static_cast<int>(effect), false);
    }
}

} // namespace game
