#pragma once
// The hazard of a trap for a part that is not an item itself (a blade on
// an arm, the spikes of a larger trap). Unlike Trap it requires a receiver:
// an object without one makes the engine write an error line.
#include "engine/core/behaviour.h"
#include "game/objects/trap.h"

namespace game
{

class TrapComponent : public engine::Behaviour
{
  public:
    Trap::Effect effect = Trap::Effect::NONE;

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
