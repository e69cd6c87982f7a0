#pragma once
// Bound to the control that opens the level editor.
#include "engine/core/behaviour.h"

namespace game
{

class LevelEditorMenu : public engine::Behaviour
{
  public:
    // Loads the editor scene directly (without hiding the banner first).
    static void OpenLevelEditor();
};

} // namespace game
