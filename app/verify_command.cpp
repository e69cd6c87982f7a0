/*
 * Plays the shipped replay of each requested level in turn, printing a row as each finishes and
 * the totals at the end. A level without a replay counts as failed and the run goes on, while a
 * missing data dir or a stop signal ends it at once, without the totals. Rows and totals go to
 * `out`, reasons to `err`.
 */
#include "app/verify_command.h"

#include "app/level_numbers.h"
#include "app/replay_runner.h"
#include "app/stop_signal.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>

namespace
{
void Row(std::ostream& out, const std::string& level, const std::string& result, const std::string& frames,
         const std::string& stars)
{
    char line[128];
    std::snprintf(line, sizeof line, "%-7s %-11s %8s %6s\n", level.c_str(), result.c_str(), frames.c_str(),
                  stars.c_str());
    out << line;
}
} // namespace

int RunVerify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::optional<std::vector<int>> asked = LevelNumbers(args, "verify", err);
    if (!asked)
    {
        return 2;
    }
    const std::vector<int>& levels = *asked;
    if (levels.empty())
    {
        err << "verify: the level list is empty\n";
        return 1;
    }
    int failed = 0;
    // The header comes with the first row, so a run that cannot start prints only its reason.
    bool headerShown = false;
    // Every row goes through this lambda, so the header is printed once, even when the first level
    // has no replay.
    auto row = [&](int level, const std::string& result, const std::string& frames, const std::string& stars) {
        if (!headerShown)
        {
            headerShown = true;
            Row(out, "level", "result", "frames", "stars");
        }
        Row(out, std::to_string(level), result, frames, stars);
    };
    for (int n : levels)
    {
        std::optional<Replay> replay = ShippedReplay(n);
        if (!replay)
        {
            row(n, "no replay", "-", "-");
            ++failed;
            continue;
        }
        ReplayOutcome o = PlayBuiltInLevel(n, *replay);
        // Ends the whole run instead of marking one level as failed, because this says nothing
        // about the level.
        if (o.result == ReplayOutcome::Result::NO_DATA_DIR)
        {
            err << "verify: " << o.fault << "\n";
            return 1;
        }
        // Asked before the row is printed, so a level during which the signal came is neither
        // shown nor counted as failed.
        if (StopRequested())
        {
            return StopExitCode();
        }
        row(n, ReplayOutcome::Name(o.result), std::to_string(o.frames), std::to_string(o.stars));
        failed += o.result == ReplayOutcome::Result::WON ? 0 : 1;
    }
    out << (levels.size() - static_cast<size_t>(failed)) << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
