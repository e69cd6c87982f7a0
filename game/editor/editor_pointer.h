#pragma once
// Where the primary pointer (a finger through the editor's touch
// translation, or the mouse) is in the world and whether it is over the UI:
// what the placed objects, handles and grid read while they are dragged.
#include "engine/core/vec.h"

namespace game
{

class EditorPointer
{
  public:
    // The pointer's screen position through the main camera, at screen depth 0.
    static engine::Vec3 WorldPosition();
    // Whether the primary pointer is over a UI widget, as the event system reports it.
    static bool IsOverUi();
};

} // namespace game
