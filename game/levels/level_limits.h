#pragma once
// What a level may hold to be built into the play scene. A level is one
// screen (12.8 × 7.2 units around the origin), so the bounds are generous;
// they are there so that no record, however it was made (by hand, by an old
// editor, pasted from a mail), can hand the physics values it cannot work
// with, or so many objects that building them takes all memory. The level
// manager skips an object outside them with one log line naming it and why,
// and builds the rest. The editor loads only records within them, and warns
// of a level beyond them before saving or mailing. The level text itself
// keeps any values (docs/level_format.md).
#include "game/levels/level_data.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace game
{

struct LevelLimits
{
    // |pos| on each axis.
    static constexpr float MAX_POSITION = 1000.0f;
    // |target| on each axis: a path from one end of the widest level to the other.
    static constexpr float MAX_TARGET = 2 * MAX_POSITION;
    // |scale| on each axis, and at least MIN_SCALE across and up: thinner shapes fall below what the physics
    // can tell apart (a brick at 0.01 is 0.007 units, just above its 0.005 slop). The editor's scales are 0.1
    // to 2; z may be 0.
    static constexpr float MAX_SCALE = 100.0f;
    static constexpr float MIN_SCALE = 0.01f;
    // Objects placed from one record; the rest are left out. The built-in levels have about 60.
    static constexpr std::size_t MAX_OBJECTS = 2000;

    // Why `entry` cannot be placed, as in "pos.x is 3e+07, beyond 1000", or nothing when it can. Every float
    // must be finite; angles may be any finite number of degrees.
    static std::optional<std::string> Check(const LevelObjectData& entry);

    // Why the play scene would not build `record` whole, or nothing when every object is placed: too many
    // objects ("2500 objects, beyond 2000") or the first one left out ("object 3 'Bricks/Level1/Floor': pos.x is
    // 3e+07, beyond 1000", with how many more). Templates are not looked at.
    static std::optional<std::string> CheckRecord(const LevelData& record);
    // Calls `place` with each entry of the first MAX_OBJECTS that Check lets through, in order, with its index.
    // Each entry left out gets one error line ("Level object 3 'Bricks/Level1/Floor' skipped: scale.x is 1e+10,
    // beyond 100"), and a record over the cap one more ("Level has 2500 objects; only the first 2000 are
    // placed"). What loads a record into a scene goes through here.
    static void ForEachPlaceable(const LevelData& record,
                                 const std::function<void(std::size_t index, const LevelObjectData&)>& place);
    // The line for an entry that cannot be placed, for the loaders' own reasons too ("no such template").
    static std::string SkippedLine(std::size_t index, const LevelObjectData& entry, const std::string& why);
};

} // namespace game
