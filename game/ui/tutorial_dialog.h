#pragma once
// The first-play tutorial overlay: each press moves its animation to the
// next step; the animation's last event calls Finish, which hides the
// overlay and starts the game.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine
{
class Animator;
}

namespace game
{

class TutorialDialog : public engine::Behaviour
{
  public:
    TutorialDialog();
    // Template configuration: the overlay's animator (trigger "Next").
    engine::Ref<engine::Animator> anim;

    // Hides the overlay and starts the game.
    void Finish();

    void OnEnable() override;
    void Update() override;

  private:
    long openedFrame = -1;
};

} // namespace game
