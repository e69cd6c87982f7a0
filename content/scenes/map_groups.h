#pragma once
// The doors of the map of levels and the levels behind each: a door for
// level 1 and one for the level after each group's last level (the levels
// whose completion sends the player to the map to unlock the next door),
// and the door after level 90, which opens on the ending.
#include <string>
#include <vector>

namespace content
{

struct MapGroup
{
    int door = 0;
    // The levels behind the door, first to last; none (last < first) behind the ending's door.
    int first = 0;
    int last = 0;

    bool IsEnding() const
    {
        return last < first;
    }
};

const std::vector<MapGroup>& MapGroups();

// The template of a door's room ("Rooms/Door11", "Rooms/Ending").
std::string RoomTemplatePath(const MapGroup& group);

} // namespace content
