/*
 * Checks the arguments and both input files, plays the level through PlayLevelRecord and turns the
 * outcome into a line of text and an exit code. The two RunReplay overloads split the work: the
 * first parses the words of the command line, the second does the play from parsed arguments. Each
 * failure ends the command at once with its reason on `err`.
 */
#include "app/replay_command.h"

#include "app/replay_runner.h"
#include "app/stop_signal.h"
#include "app/whole_number.h"
#include "engine/core/file_read.h"
#include "game/levels/level_data.h"

#include <optional>
#include <ostream>
#include <system_error>

namespace
{
constexpr const char* USAGE = "usage: quarrapin replay LEVEL.json TAPS.json [--frames DIR [--every K]]";
} // namespace

// Options and files may come in any order, and a repeated option keeps its last value. The rules
// that join several arguments are checked only after the loop, so --every may stand before
// --frames. On failure `parsed` may already be partly filled.
bool ParseReplayArgs(const std::vector<std::string>& args, ReplayArgs& parsed, std::string& error)
{
    std::vector<std::string> files;
    bool withEvery = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        if (a == "--frames" || a == "--every")
        {
            if (i + 1 >= args.size())
            {
                error = a + " needs a value";
                return false;
            }
            // The next word is taken as the value whatever it looks like, so a folder name may
            // begin with a dash.
            const std::string& value = args[++i];
            if (a == "--frames")
            {
                parsed.framesDir = value;
                continue;
            }
            std::optional<long> every = ParseWholeNumber(value, 1, Replay::MAX_FRAME);
            if (!every)
            {
                error = "--every needs a whole number from 1 to " + std::to_string(Replay::MAX_FRAME) + ", got '" +
                        value + "'";
                return false;
            }
            parsed.every = static_cast<int>(*every);
            // Noted apart from the number, because --every 10 gives the same value as the default
            // and would otherwise pass without --frames.
            withEvery = true;
        }
        else if (a.size() > 1 && a[0] == '-')
        {
            // A lone "-" does not come here, as it is only one character long; it counts as a file
            // name.
            error = "unknown option '" + a + "'";
            return false;
        }
        else
        {
            files.push_back(a);
        }
    }
    if (files.size() != 2)
    {
        error = "expected a level file and a tap file";
        return false;
    }
    if (withEvery && parsed.framesDir.empty())
    {
        error = "--every needs --frames";
        return false;
    }
    parsed.levelFile = files[0];
    parsed.tapsFile = files[1];
    return true;
}

int RunReplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    ReplayArgs parsed;
    std::string error;
    if (!ParseReplayArgs(args, parsed, error))
    {
        err << "replay: " << error << "\n" << USAGE << "\n";
        return 2;
    }
    return RunReplay(parsed, out, err);
}

// Both files are read, each up to its size limit, and both are parsed before anything is written
// to disk, so a bad input leaves no new folder behind.
int RunReplay(const ReplayArgs& args, std::ostream& out, std::ostream& err)
{
    engine::FileRead level = engine::ReadRegularFile(args.levelFile, game::LevelData::MAX_TEXT_BYTES);
    if (!level.ok())
    {
        err << "replay: " << args.levelFile << ": " << level.error << "\n";
        return 1;
    }
    engine::FileRead taps = engine::ReadRegularFile(args.tapsFile, Replay::MAX_TEXT_BYTES);
    if (!taps.ok())
    {
        err << "replay: " << args.tapsFile << ": " << taps.error << "\n";
        return 1;
    }
    std::string fault;
    std::optional<game::LevelData> record = game::LevelData::Create(level.text, &fault);
    if (!record)
    {
        err << "replay: " << args.levelFile << ": not a level: " << fault << "\n";
        return 1;
    }
    std::optional<Replay> replay = Replay::Parse(taps.text, &fault);
    if (!replay)
    {
        err << "replay: " << args.tapsFile << ": not a tap list: " << fault << "\n";
        return 1;
    }
    if (!args.framesDir.empty())
    {
        std::error_code ec;
        // A folder that already exists is no error here, and missing parents are made as well.
        std::filesystem::create_directories(args.framesDir, ec);
        if (ec)
        {
            err << "replay: " << args.framesDir.string() << ": cannot make the frames folder (" << ec.message()
                << ")\n";
            return 1;
        }
    }
    ReplayOptions options;
    options.framesDir = args.framesDir;
    options.dumpEvery = args.every;
    ReplayOutcome o = PlayLevelRecord(*record, *replay, options);
    // Asked before the fault and the outcome: a stop request decides the exit code even if the
    // play had ended by then, and no outcome is printed.
    if (StopRequested())
    {
        return StopExitCode();
    }
    if (!o.fault.empty())
    {
        err << "replay: " << o.fault << "\n";
        return 1;
    }
    out << ReplayOutcome::Name(o.result) << " after " << o.frames << " frames";
    if (o.result == ReplayOutcome::Result::WON)
    {
        out << " with " << o.stars << " stars";
    }
    out << "\n";
    // Scripts can test for a win by the exit code alone; a lost and a timed-out play both give 1.
    return o.result == ReplayOutcome::Result::WON ? 0 : 1;
}
