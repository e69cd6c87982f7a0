#pragma once
// The level's door: it hides the character when the play starts and lets it
// out, through its opening animation, once the game begins.
#include "engine/core/ref.h"
#include "game/objects/item.h"

namespace engine
{
class Animator;
}

namespace game
{

class Door : public Item
{
  public:
    engine::Ref<engine::Animator> animator;

    Door();
    void Start() override;
    // Raised by the door's animation when it stands open.
    void OnOpen();
};

} // namespace game
