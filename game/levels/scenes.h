#pragma once
// The four scenes by name, and the only way the game changes scene: each
// change first hides the bottom banner advert.
#include <string_view>

namespace game
{

class Scenes
{
  public:
    static constexpr const char* LEVEL_EDITOR = "LevelEditScene";
    static constexpr const char* GAME_PLAY = "GamePlay";
    static constexpr const char* MAP_SCENE = "MapSelector";
    static constexpr const char* MAIN_MENU = "MainMenu";

    // Deferred to the end of the frame: statements after it still run.
    static void Load(std::string_view name);
    static void Reload();
    static bool IsScene(std::string_view name);
};

} // namespace game
