#include "app/verify_command.h"

#include "app/replay_runner.h"
#include "game/levels/level_list.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

namespace
{
std::optional<std::string> ReadFile(const std::string& file, std::ostream& err)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        err << "replay: " << file << ": cannot be opened\n";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    std::vector<int> levels;
    for (const std::string& a : args)
    {
        int n = 0;
        auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
        if (ec != std::errc() || end != a.data() + a.size() || n < 1)
        {
            err << "verify: not a level number: " << a << "\n";
            return 2;
        }
        levels.push_back(n);
    }
    if (levels.empty())
    {
        for (int n = 1; n <= static_cast<int>(game::LevelList::levels().size()); ++n)
        {
            levels.push_back(n);
        }
    }
    if (levels.empty())
    {
        err << "verify: the level list is empty\n";
        return 1;
    }
    Row(out, "level", "result", "frames", "stars");
    int failed = 0;
    for (int n : levels)
    {
        std::optional<Replay> replay = ShippedReplay(n);
        if (!replay)
        {
            Row(out, std::to_string(n), "no replay", "-", "-");
            ++failed;
            continue;
        }
        ReplayOutcome o = PlayBuiltInLevel(n, *replay);
        Row(out, std::to_string(n), ReplayOutcome::Name(o.result), std::to_string(o.frames), std::to_string(o.stars));
        failed += o.result == ReplayOutcome::Result::WON ? 0 : 1;
    }
    out << (levels.size() - static_cast<size_t>(failed)) << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

int RunReplay(const std::string& levelFile, const std::string& tapsFile, std::ostream& out, std::ostream& err,
              const std::string& framesDir, int every)
{
    auto levelText = ReadFile(levelFile, err);
    auto tapsText = ReadFile(tapsFile, err);
    if (!levelText || !tapsText)
    {
        return 1;
    }
    std::string fault;
    std::optional<game::LevelData> record = game::LevelData::Create(*levelText, &fault);
    if (!record)
    {
        err << "replay: " << levelFile << ": not a level: " << fault << "\n";
        return 1;
    }
    std::optional<Replay> replay = Replay::Parse(*tapsText, &fault);
    if (!replay)
    {
        err << "replay: " << tapsFile << ": not a tap list: " << fault << "\n";
        return 1;
    }
    ReplayOptions options;
    options.framesDir = framesDir;
    options.dumpEvery = every;
    ReplayOutcome o = PlayLevelRecord(*record, *replay, options);
    out << ReplayOutcome::Name(o.result) << " after " << o.frames << " frames";
    if (o.result == ReplayOutcome::Result::WON)
    {
        out << " with " << o.stars << " stars";
    }
    out << "\n";
    return o.result == ReplayOutcome::Result::WON ? 0 : 1;
}
