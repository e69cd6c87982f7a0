/*
 * Asks the current runtime's scene loader to switch to the level editor scene.
 */
#include "game/editor/level_editor_menu.h"

#include "engine/core/runtime.h"
#include "game/levels/scenes.h"

namespace game
{

void LevelEditorMenu::OpenLevelEditor()
{
    engine::Runtime::Current().scenes().Load(Scenes::LEVEL_EDITOR);
}

} // namespace game
