/*
 * Turns a level into a list of short warnings, which can be joined into one line. Check and Faults
 * share Collect, which walks the objects once to count doors, treasures and objects outside and to
 * gather unknown paths, then words the results in a fixed order. The two differ only in whether
 * objects outside are reported. The caller decides through isKnownTemplate which templates count
 * as known, and Offers can answer that from the catalogues.
 */
#include "game/editor/level_validation.h"

#include "game/levels/level_limits.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
// Exactly one is the sound case and adds nothing; 0 doors give "no door" and 3 give "3 doors".
void Count(std::vector<std::string>& warnings, int n, const char* what, const char* many)
{
    if (n == 0)
    {
        warnings.push_back(std::string("no ") + what);
    }
    else if (n > 1)
    {
        warnings.push_back(std::to_string(n) + " " + many);
    }
}
} // namespace

std::vector<std::string> LevelValidation::Check(const LevelData& level,
                                                const std::function<bool(const std::string&)>& isKnownTemplate)
{
    return Collect(level, isKnownTemplate, true);
}

std::vector<std::string> LevelValidation::Faults(const LevelData& level,
                                                 const std::function<bool(const std::string&)>& isKnownTemplate)
{
    return Collect(level, isKnownTemplate, false);
}

std::vector<std::string> LevelValidation::Collect(const LevelData& level,
                                                  const std::function<bool(const std::string&)>& isKnownTemplate,
                                                  bool withOutside)
{
    int doors = 0;
    int treasures = 0;
    int outside = 0;
    std::vector<std::string> unknown;
    for (const LevelObjectData& o : level.objects)
    {
        doors += o.path == DOOR ? 1 : 0;
        treasures += o.path == TREASURE ? 1 : 0;
        // Written so that a position that is not a number counts as outside.
        if (!(std::fabs(o.pos.x) <= HALF_WIDTH && std::fabs(o.pos.y) <= HALF_HEIGHT))
        {
            // Only the position is tested, not the object's size: x = 6.0 is inside and x = -6.5
            // is outside.
            ++outside;
        }
        // A path is listed once however many objects use it, so forty copies of one unknown brick
        // give a single warning.
        if (!isKnownTemplate(o.path) && std::find(unknown.begin(), unknown.end(), o.path) == unknown.end())
        {
            unknown.push_back(o.path);
        }
    }
    std::vector<std::string> warnings;
    Count(warnings, doors, "door", "doors");
    Count(warnings, treasures, "treasure", "treasures");
    if (withOutside && outside > 0)
    {
        warnings.push_back(std::to_string(outside) + (outside == 1 ? " object" : " objects") +
                           " outside the play area");
    }
    for (const std::string& path : unknown)
    {
        warnings.push_back("unknown object '" + path + "'");
    }
    if (std::optional<std::string> why = LevelLimits::CheckRecord(level))
    {
        warnings.push_back("beyond the game's limits: " + *why);
    }
    return warnings;
}

bool LevelValidation::Offers(const std::vector<LevelObjectList>& sets, const TrapList& traps, const std::string& path)
{
    auto in = [&path](const std::vector<LevelItemData>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&path](const LevelItemData& d) { return d.templateRef.path == path; });
    };
    // The bricks of each set passed in count, not only those of the set the editor is showing.
    return in(traps.traps) || in(traps.items) ||
           std::any_of(sets.begin(), sets.end(), [&in](const LevelObjectList& set) { return in(set.bricks); });
}

std::string LevelValidation::Summary(const std::vector<std::string>& warnings)
{
    std::string out;
    for (const std::string& w : warnings)
    {
        // The separator goes before each warning but the first: "no door" and "2 treasures" become
        // "no door, 2 treasures".
        out += (out.empty() ? "" : ", ") + w;
    }
    return out;
}

} // namespace game
