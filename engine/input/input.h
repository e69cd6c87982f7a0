#pragma once
// What the game reads of the input in the frame in progress: the touches,
// the primary pointer, the back key. Everything here is settled when the
// frame begins and does not change while it runs. Without a run in progress
// (or without an input system) it reads as "nothing pressed".
//
// Screen positions are pixels of the screen the game draws to, origin at
// the top-left corner, x to the right, y down. The main camera turns them
// into world points.
#include "engine/core/vec.h"
#include "engine/input/text_input_event.h"
#include "engine/input/touch.h"

#include <vector>

namespace engine
{

class Input
{
  public:
    static int touchCount();
    // Touches in the order their fingers went down; a default Touch for an
    // index out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // The pointer: button 0 is the primary button (the left mouse button, or
    // the primary touch while touches act as the pointer); 1 and 2 are the
    // right and middle mouse buttons.
    static bool GetPointerDown(int button = 0); // went down in this frame
    static bool GetPointer(int button = 0);     // held at the end of the frame's events
    static bool GetPointerUp(int button = 0);   // went up in this frame
    static Vec2 pointerPosition();

    // Escape on a keyboard, the back button on a phone: pressed in this frame.
    static bool GetBackKeyDown();
    // Pressed in this frame and not yet taken by what is in front (an
    // advert over the game takes it first); taken now.
    static bool UseBackKey();
    // The game lost the player's attention in this frame: its window lost the
    // focus or was minimised, or the app was sent to the background.
    static bool GetFocusLost();
    // The game is off the screen (minimised, in the background).
    static bool isHidden();
    // The keyboard's undo and redo shortcuts: pressed in this frame.
    static bool GetUndoKeyDown();
    static bool GetRedoKeyDown();

    // Typing in this frame (passed on by the platform only while a text field has the focus).
    static const std::vector<TextInputEvent>& textInput();

    // Whether touches also drive pointer button 0 (the editor turns it on).
    static void SetTouchesAsPointer(bool on);
    static bool touchesAsPointer();
    // Whether the primary mouse button also acts as a finger (on by default,
    // so that the game plays with the mouse as with a finger).
    static void SetMouseAsFinger(bool on);
    static bool mouseAsFinger();
};

} // namespace engine
