#include "game/ui/gem_machine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace game
{
namespace
{
constexpr int READY_BELOW_HOURS = 4;

std::string Clock(int h, int m, int s)
{
    char text[40]; // three whole ints, two colons
    std::snprintf(text, sizeof text, "%d:%02d:%02d", h, m, s);
    return text;
}
} // namespace

GemMachine::Reading GemMachine::Read(const engine::LocalDateTime& target, const engine::LocalDateTime& now)
{
    // Components of the span as a time span has them: each takes the sign of
    // the whole, and whole days are dropped from the hours.
    std::int64_t left = target.SecondsSince(now);
    Reading r;
    r.hours = static_cast<int>((left / 3600) % 24);
    r.minutes = static_cast<int>((left / 60) % 60);
    r.seconds = static_cast<int>(left % 60);
    r.ready = r.hours < READY_BELOW_HOURS;
    int partial = (r.minutes > 0 || r.seconds >= 1) ? 1 : 0;
    r.count = std::min(MAX_GEMS - r.hours - partial, MAX_GEMS);
    return r;
}

std::string GemMachine::Reading::Text() const
{
    if (ready)
    {
        return "Get " + std::to_string(count);
    }
    return Clock(hours, minutes, seconds);
}

std::string GemMachine::Reading::NextGemText() const
{
    return Clock(std::max(0, hours - READY_BELOW_HOURS), std::max(0, minutes), std::max(0, seconds));
}

engine::LocalDateTime GemMachine::NextTarget(int count, const engine::LocalDateTime& storedTarget,
                                             const engine::LocalDateTime& now)
{
    if (count >= MAX_GEMS)
    {
        return now.AddHours(MAX_GEMS);
    }
    return storedTarget.AddHours(count);
}

} // namespace game
