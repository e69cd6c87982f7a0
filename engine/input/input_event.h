#pragma once
// A raw input event as a platform (the SDL window, a test's script) hands it
// to the input system. Events queue up between frames and are applied
// together when the next frame begins.
#include "engine/core/vec.h"

#include <cstdint>

namespace engine
{

struct InputEvent
{
    enum class Kind
    {
        FINGER_DOWN,
        FINGER_MOVE,
        FINGER_UP,
        MOUSE_DOWN,
        MOUSE_MOVE,
        MOUSE_UP,
        // Escape on a keyboard, the back button of a phone.
        BACK,
        // The editing-history shortcuts of a keyboard (ctrl or cmd + Z; + shift + Z or + Y),
        // passed on only while no text field has the focus.
        UNDO,
        REDO,
        // The platform took every finger and button away (focus lost, app sent to the background).
        CANCEL_ALL,
        // The game lost the player's attention: its window lost the focus or
        // was minimised, or the app was sent to the background.
        FOCUS_LOST,
        // The game went off the screen (minimised, in the background), and came back.
        HIDDEN,
        SHOWN
    };

    Kind kind = Kind::MOUSE_MOVE;
    // Finger events: the device's own finger identity (any value, unique while
    // the finger is down). Mouse buttons: 0 primary, 1 secondary, 2 middle.
    int64_t source = 0;
    // Screen pixels, origin at the top-left corner, y down.
    Vec2 position;
    // FINGER_DOWN: the finger id the touch should get when it is free; -1
    // gives the lowest free one.
    int preferredId = -1;
};

} // namespace engine
