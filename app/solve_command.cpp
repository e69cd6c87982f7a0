/*
 * Reads the solve arguments, loads one level, built-in or from a file, into a PlayableLevel and
 * drives a LevelSolver over it to the end. The search runs in slices so that a stop signal is
 * noticed between them. Only the replay JSON goes to `out`; errors, the window table and the
 * summary go to `err`, so `out` can be redirected straight into a replay file. Bad arguments are
 * refused before any file is read.
 */
#include "app/solve_command.h"

#include "app/level_solver.h"
#include "app/stop_signal.h"
#include "app/whole_number.h"
#include "engine/core/file_read.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>

namespace
{
constexpr const char* USAGE = "usage: quarrapin solve N | FILE.json [--via X,Y]...";
constexpr int PLAYS_PER_SLICE = 16;

void TapRow(std::ostream& err, const TapWindow& w)
{
    char line[64];
    // Taps are indexed from 0 but shown from 1, here and in the tightest-window line.
    std::snprintf(line, sizeof line, "%-5zu %6ld  %6ld  ", w.tap + 1, w.frame, w.size());
    err << line << w.Text() << (w.tap == 0 ? "  (start)" : (w.broken() ? "  broken into pieces" : "")) << "\n";
}

bool IsNumber(const std::string& text)
{
    // Digits only: "-3" or "+3" counts as a file name, while "0" goes on to the range check and is
    // refused there. A file called "12" has to be given as "./12".
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "X,Y": a point of the play field in world units (the screen is x -6.4 to
// 6.4, y -3.6 to 3.6); nothing for any other text.
std::optional<engine::Vec2> ParsePoint(const std::string& text)
{
    // Splits at the first comma, so "1,2,3" leaves "2,3" as the second part and fails below, where
    // parsing stops before the end of the text.
    size_t comma = text.find(',');
    if (comma == std::string::npos)
    {
        return std::nullopt;
    }
    float xy[2] = {0.0f, 0.0f};
    const std::string parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (int i = 0; i < 2; ++i)
    {
        const char* begin = parts[i].data();
        const char* end = begin + parts[i].size();
        auto [stop, ec] = std::from_chars(begin, end, xy[i]);
        // The bound is written as a negated <= because from_chars accepts "nan": every comparison
        // with NaN is false, so a plain > 10 would let it through. Infinity fails the bound too.
        if (parts[i].empty() || ec != std::errc() || stop != end || !(std::fabs(xy[i]) <= 10.0f))
        {
            return std::nullopt;
        }
    }
    return engine::Vec2{xy[0], xy[1]};
}
} // namespace

int RunSolve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    LevelSolver::Settings settings;
    std::vector<std::string> levels;
    for (size_t i = 0; i < args.size(); ++i)
    {
        // Anything else counts as a level, so a mistyped option beside a level number makes two
        // levels and ends in the usage error.
        if (args[i] != "--via")
        {
            levels.push_back(args[i]);
            continue;
        }
        std::optional<engine::Vec2> point = i + 1 < args.size() ? ParsePoint(args[i + 1]) : std::nullopt;
        if (!point)
        {
            err << "solve: --via takes a point X,Y of the screen, such as --via 5.4,-1.2\n" << USAGE << "\n";
            return 2;
        }
        settings.waypoints.push_back(*point);
        ++i;
    }
    if (levels.size() != 1)
    {
        err << "solve: expected one level number or level file\n" << USAGE << "\n";
        return 2;
    }
    const std::string& what = levels[0];
    PlayableLevel level;
    std::string name;
    if (IsNumber(what))
    {
        std::optional<long> n = ParseWholeNumber(what, 1, game::LevelManager::maxLevel);
        if (!n)
        {
            err << "solve: not a level number from 1 to " << game::LevelManager::maxLevel << ": " << what << "\n"
                << USAGE << "\n";
            return 2;
        }
        if (!game::LevelList::Text(static_cast<int>(*n)))
        {
            err << "solve: there is no built-in level " << *n << "\n";
            return 1;
        }
        level.builtIn = static_cast<int>(*n);
        name = "level " + what;
    }
    else
    {
        engine::FileRead file = engine::ReadRegularFile(what, game::LevelData::MAX_TEXT_BYTES);
        if (!file.ok())
        {
            err << "solve: " << what << ": " << file.error << "\n";
            return 1;
        }
        std::string fault;
        level.record = game::LevelData::Create(file.text, &fault);
        if (!level.record)
        {
            err << "solve: " << what << ": not a level: " << fault << "\n";
            return 1;
        }
        name = what;
    }
    LevelSolver solver(level, settings);
    while (!solver.Advance(PLAYS_PER_SLICE))
    {
        if (StopRequested())
        {
            return StopExitCode();
        }
    }
    // A signal can also come during the slice that finishes the search, after which the loop body
    // does not run again; without this check its result would be reported as a normal one.
    if (StopRequested())
    {
        return StopExitCode();
    }
    if (!solver.won())
    {
        err << "solve: " << name << ": " << solver.failure() << " (" << solver.plays() << " plays)\n";
        return 1;
    }
    out << solver.replay().ToJsonString() << "\n";
    const ReplayOutcome& o = solver.outcome();
    size_t taps = solver.replay().taps.size();
    err << "solve: " << name << " won in " << o.frames << " frames with " << o.stars << " stars by " << taps
        << (taps == 1 ? " tap" : " taps") << ", the fewest the search found (" << solver.plays() << " plays)\n";
    err << "tap    press  window  press frames that win\n";
    const TapWindow* tightest = nullptr;
    for (const TapWindow& w : solver.windows())
    {
        TapRow(err, w);
        // The start tap is left out, so a replay of one tap prints no tightest line. The strict <
        // keeps the earliest on a tie: sizes 20, 12 and 12 for taps 2, 3 and 4 name tap 3.
        if (w.tap > 0 && (!tightest || w.size() < tightest->size()))
        {
            tightest = &w;
        }
    }
    if (tightest)
    {
        err << "tightest window: " << tightest->size() << " frames (tap " << tightest->tap + 1 << ")\n";
    }
    return 0;
}
