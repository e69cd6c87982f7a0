#pragma once
// The level's goal: the character's touch while playing ends the play as
// a success; the end of the treasure's animation finishes the level.
#include "engine/core/ref.h"
#include "game/objects/item.h"

namespace engine
{
class Animator;
}

namespace game
{

class Treasure : public Item
{
  public:
    // Kept disabled until the character reaches the treasure.
    engine::Ref<engine::Animator> animator;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void AnimationEvent() override;
};

} // namespace game
