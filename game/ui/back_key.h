#pragma once
// The back key (Escape on a keyboard, a phone's back button) in a scene:
// it acts on the open dialog in front (Dialog::Back: it closes, or does
// what that dialog says), and with no dialog open does the scene's own
// back action (the play scene pauses, the map goes back to the main menu,
// the main menu asks "Quit ?"). An advert on screen takes the key first.
#include "engine/core/behaviour.h"

#include <functional>

namespace game
{

class BackKey : public engine::Behaviour
{
  public:
    // Scene configuration: the back action with no dialog open; none: nothing.
    std::function<void()> otherwise;

    void Update() override;
};

} // namespace game
