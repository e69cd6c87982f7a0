#pragma once
// A hazard: whatever enters its trigger gets the death notice "Dead" with
// the trap's effect. The game state is not consulted: a trap kills also
// while the game is paused or has not started.
#include "game/objects/item.h"

namespace game
{

class Trap : public Item
{
  public:
    enum class Effect : int32_t
    {
        NONE = 0,
        DEAD = 1, // death without fire
        BURN = 2  // death by fire
    };

    Effect effect = Effect::NONE;

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
