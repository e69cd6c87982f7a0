#pragma once
// Tools for the game's own developers that players never see, such as the
// editor's field that sets the highest unlocked level (it rewrites the
// player's progress). Off unless the environment variable QUARRAPIN_DEVELOPER
// is "1" when the scene is built.
namespace game
{

class DeveloperTools
{
  public:
    static constexpr const char* ENVIRONMENT_VARIABLE = "QUARRAPIN_DEVELOPER";

    static bool Enabled();
};

} // namespace game
