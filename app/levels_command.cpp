/*
 * Plays each requested level's shipped replay through a window scan and prints a row for it, then
 * a closing count. A level whose replay is absent or does not win still gets a row and makes the
 * status 1, while a missing data directory ends the run at once. Rows go through a lambda that
 * puts the header before the first of them, and Line sets the column widths.
 */
#include "app/levels_command.h"

#include "app/level_numbers.h"
#include "app/replay_runner.h"
#include "app/stop_signal.h"
#include "app/tap_window_scan.h"

#include <cstdio>
#include <ostream>

namespace
{
constexpr int LEVELS_PER_SET = 30;
constexpr int PLAYS_PER_SLICE = 64;

void Line(std::ostream& out, const std::string& level, const std::string& set, const std::string& taps,
          const std::string& tightest, const std::string& frames, const std::string& stars, const std::string& windows)
{
    char line[96];
    // Only the fixed columns go through the buffer, where snprintf cuts off what does not fit. The
    // windows text grows with the number of taps, so it is streamed separately.
    std::snprintf(line, sizeof line, "%-6s %-4s %5s %9s %7s %6s  ", level.c_str(), set.c_str(), taps.c_str(),
                  tightest.c_str(), frames.c_str(), stars.c_str());
    out << line << windows << "\n";
}
} // namespace

int RunLevels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::optional<std::vector<int>> levels = LevelNumbers(args, "levels", err);
    if (!levels)
    {
        return 2;
    }
    // The header comes with the first row, so a run that cannot start prints only its reason.
    bool headerShown = false;
    auto Row = [&](const std::string& level, const std::string& set, const std::string& taps,
                   const std::string& tightest, const std::string& frames, const std::string& stars,
                   const std::string& windows) {
        if (!headerShown)
        {
            headerShown = true;
            Line(out, "level", "set", "taps", "tightest", "frames", "stars", "tap windows (press frames that win)");
        }
        Line(out, level, set, taps, tightest, frames, stars, windows);
    };
    int failed = 0;
    int broken = 0;
    for (int n : *levels)
    {
        // Levels count from 1: level 30 gives 29 / 30 + 1 = 1, and level 31 gives 2.
        std::string set = std::to_string((n - 1) / LEVELS_PER_SET + 1);
        std::optional<Replay> replay = ShippedReplay(n);
        if (!replay)
        {
            Row(std::to_string(n), set, "-", "-", "-", "-", "no replay");
            ++failed;
            continue;
        }
        PlayableLevel level;
        level.builtIn = n;
        TapWindowScan scan(level, *replay);
        // Scanning in slices lets a stop signal be noticed between them rather than after the
        // whole level.
        while (!scan.Advance(PLAYS_PER_SLICE) && !StopRequested())
        {
        }
        if (StopRequested())
        {
            return StopExitCode();
        }
        const ReplayOutcome& o = scan.outcome();
        if (o.result == ReplayOutcome::Result::NO_DATA_DIR)
        {
            err << "levels: " << o.fault << "\n";
            return 1;
        }
        if (o.result != ReplayOutcome::Result::WON)
        {
            Row(std::to_string(n), set, std::to_string(replay->taps.size()), "-", std::to_string(o.frames), "-",
                ReplayOutcome::Name(o.result));
            ++failed;
            continue;
        }
        long tightest = -1;
        std::string windows;
        for (const TapWindow& w : scan.windows())
        {
            // The start tap does not count towards the tightest window. A value still at -1
            // afterwards means there was no other tap and is shown as a dash.
            if (w.tap > 0 && (tightest < 0 || w.size() < tightest))
            {
                tightest = w.size();
            }
            // Counts windows, not levels, and has no effect on the status.
            broken += w.broken() ? 1 : 0;
            windows += (windows.empty() ? "" : "  ") + w.Text();
        }
        Row(std::to_string(n), set, std::to_string(replay->taps.size()), tightest < 0 ? "-" : std::to_string(tightest),
            std::to_string(o.frames), std::to_string(o.stars), windows);
    }
    out << (levels->size() - static_cast<size_t>(failed)) << " won, " << failed << " not won; " << broken
        << " tap windows broken into pieces\n";
    return failed == 0 ? 0 : 1;
}
