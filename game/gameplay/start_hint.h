#pragma once
// Tells a player how to start: while the play waits for its first tap, a
// "Tap to start" sign stands above the level's door, where the character
// will come out; the first tap (which starts the game, or opens the
// first-play tutorial) takes it away. It lets every press through.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine
{
class RectTransform;
}

namespace game
{

class StartHint : public engine::Behaviour
{
  public:
    // Scene configuration: the sign, a widget anchored at the middle of a
    // canvas laid out like the camera's view (canvas units per world unit),
    // and how far above the door's middle it stands, in world units.
    engine::Ref<engine::RectTransform> sign;
    float canvasUnitsPerWorldUnit = 100.0f;
    float aboveDoor = 1.0f;

    void Update() override;
};

} // namespace game
