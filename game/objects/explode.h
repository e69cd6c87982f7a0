#pragma once
// A bomb: when the character touches it, the character burns and the
// explosion plays; the end of the explosion removes the bomb.
#include "engine/core/ref.h"
#include "game/objects/trap.h"

namespace engine
{
class Animator;
}

namespace game
{

class Explode : public Trap
{
  public:
    // The explosion; disabled until the character touches the bomb.
    engine::Ref<engine::Animator> animator;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void AnimationEvent() override;
};

} // namespace game
