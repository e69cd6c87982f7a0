#pragma once
// A second, simpler goal trigger: the character's touch while playing ends
// the play (game over state) and opens the target's animation.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine
{
class Animator;
}

namespace game
{

class Target : public engine::Behaviour
{
  public:
    // Has the boolean parameter "Open".
    engine::Ref<engine::Animator> animator;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
