#pragma once
// What a level needs to be played, checked before it is saved or mailed:
// one door, one treasure, everything inside the play area, every template
// one the game places, every value and the number of objects within the
// game's limits (LevelLimits). The answer is a warning; the designer decides.
#include "game/editor/level_item_data.h"
#include "game/levels/level_data.h"

#include <functional>
#include <string>
#include <vector>

namespace game
{

class LevelValidation
{
  public:
    // Half the play area the camera shows, in world units.
    static constexpr float HALF_WIDTH = 6.4f;
    static constexpr float HALF_HEIGHT = 3.6f;
    static constexpr const char* DOOR = "Items/Door";
    static constexpr const char* TREASURE = "Items/Treasure";

    // One short warning per fault ("no door", "2 treasures", ...); none for a sound level.
    static std::vector<std::string> Check(const LevelData& level,
                                          const std::function<bool(const std::string&)>& isKnownTemplate);
    // The same without the objects outside the play area, which the game places all the same (bricks
    // that run off the screen's edge): what keeps the level from being played at all.
    static std::vector<std::string> Faults(const LevelData& level,
                                           const std::function<bool(const std::string&)>& isKnownTemplate);
    // Whether a palette of these catalogues offers the template: the templates the game places.
    static bool Offers(const std::vector<LevelObjectList>& sets, const TrapList& traps, const std::string& path);
    // The warnings as one line ("" when there are none).
    static std::string Summary(const std::vector<std::string>& warnings);

  private:
    static std::vector<std::string> Collect(const LevelData& level,
                                            const std::function<bool(const std::string&)>& isKnownTemplate,
                                            bool withOutside);
};

} // namespace game
