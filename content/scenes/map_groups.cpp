/*
 * Turns a fixed list of door levels into level ranges and names their room templates.
 */
#include "content/scenes/map_groups.h"

#include "game/levels/level_manager.h"

#include <array>

namespace content
{

const std::vector<MapGroup>& MapGroups()
{
    // Built once and kept, as the map's stops point into it.
    static const std::vector<MapGroup> groups = [] {
        // Must ascend: each door closes the group before it.
        static constexpr std::array<int, 17> DOORS = {1,  11, 21, 25, 30, 31, 41, 51, 55,
                                                      60, 61, 71, 76, 81, 86, 90, 91};
        std::vector<MapGroup> out;
        for (size_t i = 0; i < DOORS.size(); ++i)
        {
            const int door = DOORS[i];
            // Door 1 gets levels 1 to 10; door 91 gets last = maxLevel, an ending only while that
            // is below 91.
            const int next = i + 1 < DOORS.size() ? DOORS[i + 1] : game::LevelManager::maxLevel + 1;
            out.push_back({door, door, next - 1});
        }
        return out;
    }();
    return groups;
}

std::string RoomTemplatePath(const MapGroup& group)
{
    return group.IsEnding() ? "Rooms/Ending" : "Rooms/Door" + std::to_string(group.door);
}

} // namespace content
