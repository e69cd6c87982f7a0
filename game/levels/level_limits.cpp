/*
 * Decides whether the numbers in a level record are within bounds, and words the reason when they
 * are not. Check stops at the first fault of one entry. CheckRecord and ForEachPlaceable both run
 * it over a record: the former returns one summary and logs nothing, the latter logs each rejected
 * entry and passes the others on. No state is kept and records are only read, so the calls need no
 * order.
 */
#include "game/levels/level_limits.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace game
{
namespace
{

std::string Number(float value)
{
    // %g keeps six significant digits and drops trailing zeros, so 30000000 reads "3e+07" and 1000
    // reads "1000"; any float fits the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The first axis of `v` outside `limit` (or not finite), as "pos.x is 3e+07, beyond 1000".
std::optional<std::string> Beyond(const engine::Vec3& v, const char* name, float limit)
{
    const float values[] = {v.x, v.y, v.z};
    const char* axes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
    {
        std::string member = std::string(name) + "." + axes[i];
        // This test must come before the comparison below: NaN compares false with everything, so
        // it would pass the limit.
        if (!std::isfinite(values[i]))
        {
            return member + " is " + (std::isnan(values[i]) ? "not a number" : "infinite");
        }
        if (std::fabs(values[i]) > limit)
        {
            return member + " is " + Number(values[i]) + ", beyond " + Number(limit);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> LevelLimits::Check(const LevelObjectData& entry)
{
    if (auto why = Beyond(entry.pos, "pos", MAX_POSITION))
    {
        return why;
    }
    // No finite angle exceeds INFINITY, so only the finite test in Beyond can reject a rotation.
    if (auto why = Beyond(entry.rot, "rot", INFINITY))
    {
        return why;
    }
    if (auto why = Beyond(entry.scale, "scale", MAX_SCALE))
    {
        return why;
    }
    if (auto why = Beyond(entry.target, "target", MAX_TARGET))
    {
        return why;
    }
    // Only x and y have a lower bound, so a z of 0 passes. The size is compared without its sign:
    // -1 passes, -0.005 is refused.
    for (auto [value, axis] : {std::pair{entry.scale.x, "x"}, std::pair{entry.scale.y, "y"}})
    {
        if (std::fabs(value) < MIN_SCALE)
        {
            return std::string("scale.") + axis + " is " + Number(value) + ", too thin (below " + Number(MIN_SCALE) +
                   ")";
        }
    }
    return std::nullopt;
}

std::optional<std::string> LevelLimits::CheckRecord(const LevelData& record)
{
    // A record over the cap is reported by its count alone, before any entry is looked at.
    if (record.objects.size() > MAX_OBJECTS)
    {
        return std::to_string(record.objects.size()) + " objects, beyond " + std::to_string(MAX_OBJECTS);
    }
    std::optional<std::string> first;
    std::size_t more = 0;
    for (std::size_t i = 0; i < record.objects.size(); ++i)
    {
        const LevelObjectData& entry = record.objects[i];
        if (std::optional<std::string> why = Check(entry))
        {
            // Later faults are only counted. With entries 3, 7 and 9 at fault, the text describes
            // object 3 and ends in "(and 2 more)".
            if (first)
            {
                ++more;
                continue;
            }
            first = "object " + std::to_string(i) + " '" + entry.path + "': " + *why;
        }
    }
    if (first && more > 0)
    {
        *first += " (and " + std::to_string(more) + " more)";
    }
    return first;
}

void LevelLimits::ForEachPlaceable(const LevelData& record,
                                   const std::function<void(std::size_t index, const LevelObjectData&)>& place)
{
    // The cap goes by position, not by entries placed: skipped entries use up their places, and
    // entry 2000 is never reached.
    const std::size_t count = std::min(record.objects.size(), MAX_OBJECTS);
    if (record.objects.size() > MAX_OBJECTS)
    {
        engine::Log::Error("Level has " + std::to_string(record.objects.size()) + " objects; only the first " +
                           std::to_string(MAX_OBJECTS) + " are placed");
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        const LevelObjectData& entry = record.objects[i];
        if (std::optional<std::string> why = Check(entry))
        {
            engine::Log::Error(SkippedLine(i, entry, *why));
            continue;
        }
        place(i, entry);
    }
}

std::string LevelLimits::SkippedLine(std::size_t index, const LevelObjectData& entry, const std::string& why)
{
    return "Level object " + std::to_string(index) + " '" + entry.path + "' skipped: " + why;
}

} // namespace game
