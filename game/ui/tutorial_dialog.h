#pragma once
// The first-play tutorial overlay: it shows how to play and, when the
// player taps through it, ends in Finish, which starts the game.
#include "engine/core/behaviour.h"

namespace game
{

class TutorialDialog : public engine::Behaviour
{
  public:
    // Starts the game and removes the overlay.
    void Finish();
};

} // namespace game
