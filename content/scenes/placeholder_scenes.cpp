// A simple stand-in for the map of levels, so that every scene change
// lands somewhere real: it offers the way into play that its finished
// scene will have.
#include "content/scenes/scene_parts.h"
#include "content/scenes/scene_table.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_element.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/state/attributes.h"

namespace content
{
namespace
{
void Title(engine::Runtime& rt, const std::string& title, const std::string& subtitle)
{
    MakeText(rt, nullptr, "Title", title, {0.0f, 1.6f}, 72.0f);
    MakeText(rt, nullptr, "Subtitle", subtitle, {0.0f, 0.7f}, 30.0f);
}
} // namespace

void BuildMapScene(engine::Runtime& rt)
{
    MakeCamera(rt);
    MakeBackground(rt, "Background/Level2/lv1");
    int next =
        game::LevelManager::unlockLevel > 0 ? game::LevelManager::unlockLevel : game::Attributes::highest_level();
    if (game::LevelManager::unlockLevel > 0)
    {
        // The door of the next group opens: the level becomes playable.
        game::Attributes::highest_level(game::LevelManager::unlockLevel);
        game::LevelManager::unlockLevel = -1;
    }
    Title(rt, "Map", "Level " + game::LevelManager::LevelToString(next) + " is open");
    MakeButton(rt, nullptr, "Play", "UI/ButtonPlay", {0.0f, -1.0f}, 1.0f,
               [next] { game::LevelManager::PlayLevel(next); });
    MakeButton(rt, nullptr, "Back", "UI/ButtonBack", {-5.6f, 2.9f}, 0.6f,
               [] { game::Scenes::Load(game::Scenes::MAIN_MENU); });
}

void RegisterScenes(engine::Runtime& rt)
{
    // The main menu is the first scene of the game.
    rt.scenes().Register(game::Scenes::MAIN_MENU, BuildMainMenuScene);
    rt.scenes().Register(game::Scenes::MAP_SCENE, BuildMapScene);
    rt.scenes().Register(game::Scenes::GAME_PLAY, BuildGamePlayScene);
    rt.scenes().Register(game::Scenes::LEVEL_EDITOR, BuildLevelEditScene);
}

} // namespace content
