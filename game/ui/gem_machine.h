#pragma once
// The gem machine's timing rule: the machine fills with one gem an hour up
// to five and is full at its target time; from four hours before that
// moment it offers the gems made so far. Only the hours, minutes and
// seconds of the time left count, not whole days, so a target moved more
// than a day ahead (a clock set back) still reads by its hours.
#include "engine/store/clock.h"

#include <string>

namespace game
{

class GemMachine
{
  public:
    static constexpr int MAX_GEMS = 5;

    struct Reading
    {
        // The hours (-23..23), minutes and seconds (-59..59) of the time
        // left until the target, negative once the target has passed.
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        // At least one gem can be taken now.
        bool ready = false;
        // The gems a take pays out now (meaningful while ready).
        int count = 0;

        // "Get N" while ready, else the countdown "H:MM:SS".
        std::string Text() const;
        // While not ready: the countdown to the first gem, "H:MM:SS".
        std::string NextGemText() const;
    };

    static Reading Read(const engine::LocalDateTime& target, const engine::LocalDateTime& now);
    // The target after taking `count` gems: a full machine starts again
    // from now; otherwise the taken gems use up the hours that made them.
    static engine::LocalDateTime NextTarget(int count, const engine::LocalDateTime& storedTarget,
                                            const engine::LocalDateTime& now);
};

} // namespace game
