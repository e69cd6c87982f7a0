#include "content/scenes/scene_table.h"

#include "engine/core/runtime.h"
#include "game/levels/scenes.h"

namespace content
{

void RegisterScenes(engine::Runtime& rt)
{
    // The main menu is the first scene of the game.
    rt.scenes().Register(game::Scenes::MAIN_MENU, BuildMainMenuScene);
    rt.scenes().Register(game::Scenes::MAP_SCENE, BuildMapScene);
    rt.scenes().Register(game::Scenes::GAME_PLAY, BuildGamePlayScene);
    rt.scenes().Register(game::Scenes::LEVEL_EDITOR, BuildLevelEditScene);
}

} // namespace content
