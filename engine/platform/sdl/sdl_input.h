#pragma once
// Turns SDL's mouse, finger and key events into the input system's queue.
// The desktop host calls FeedSdlEvent for every event it polls, before it
// runs the frame; the input system applies them when the frame begins.
//
// Positions come out in screen pixels (origin top-left, y down) of the
// screen described by SdlScreenView: mouse coordinates (window units) are
// scaled by pixels / window size, finger coordinates (0..1 of the window)
// by the pixel size. Mouse events that SDL makes up from touches, and
// touches it makes up from the mouse, are dropped: the input system does
// that translation itself, under its own switches.
union SDL_Event;

namespace engine
{

class InputSystem;

struct SdlScreenView
{
    // The window's size in SDL window units (SDL_GetWindowSize).
    int windowWidth = 0;
    int windowHeight = 0;
    // The drawn screen's size in pixels (SDL_GetRendererOutputSize); 0 means
    // the same as the window size.
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// Whether the event was an input event the system took. Typing (text and
// the editing keys of a text field, with ctrl or cmd + A, C, X, V) is taken
// only while the input system says a text field wants it.
bool FeedSdlEvent(const SDL_Event& event, InputSystem& input, const SdlScreenView& view);

// Starts or stops SDL's text input (nothing when it already is so), so that a
// phone or browser shows its screen keyboard only while a field has the
// focus. The SDL platforms' SetTextInput; a new window starts with it off.
void SetSdlTextInput(bool on);

} // namespace engine
