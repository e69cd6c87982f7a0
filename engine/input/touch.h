#pragma once
// One finger on the screen as the game reads it in a frame.
#include "engine/core/vec.h"

namespace engine
{

struct Touch
{
    // BEGAN in the frame the finger went down, MOVED or STATIONARY in the
    // frames it is held, ENDED in the frame it was lifted (CANCELED when the
    // platform took it away, e.g. the window lost focus); the frame after
    // that the touch is gone.
    enum class Phase
    {
        BEGAN,
        MOVED,
        STATIONARY,
        ENDED,
        CANCELED
    };

    // Small and stable while the finger is down: the lowest number no other
    // touch holds (the mouse, acting as a finger, takes 0 when it is free).
    int fingerId = -1;
    // Screen pixels, origin at the top-left corner, x right, y down.
    Vec2 position;
    // Movement since the previous frame, in screen pixels.
    Vec2 deltaPosition;
    Phase phase = Phase::CANCELED;
    // The desktop mouse standing in for a finger.
    bool fromMouse = false;
};

using TouchPhase = Touch::Phase;

} // namespace engine
