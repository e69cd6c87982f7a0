#pragma once
// One piece of typing as the focused text field reads it: text the platform
// composed (keyboard, screen keyboard, input method), or an editing key.
// The platform turns its own shortcuts (ctrl or cmd + V, ...) into the
// editing kinds, so fields never see modifier keys themselves.
#include <string>

namespace engine
{

struct TextInputEvent
{
    enum class Kind
    {
        TEXT,
        BACKSPACE,
        DELETE_FORWARD,
        LEFT,
        RIGHT,
        UP,
        DOWN,
        HOME,
        END,
        ENTER,
        SELECT_ALL,
        COPY,
        CUT,
        PASTE
    };

    Kind kind = Kind::TEXT;
    // TEXT: UTF-8.
    std::string text;
    // Moves extend the selection.
    bool shift = false;
    // Moves go by word (LEFT, RIGHT) or to the start or end of the whole text (HOME, END).
    bool word = false;
};

} // namespace engine
