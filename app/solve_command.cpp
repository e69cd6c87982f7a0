#include "app/solve_command.h"

#include "app/replay_runner.h"
#include "app/stop_signal.h"
#include "app/whole_number.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/objects/treasure.h"
#include "game/player/player_controller.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <ostream>

namespace
{
struct Trial
{
    ReplayOutcome outcome;
    float closest = std::numeric_limits<float>::infinity(); // to the treasure
    long lastMoveFrame = 0;                                  // the last frame the character moved
    engine::Vec3 lastPosition;

    double Score() const
    {
        if (outcome.result == ReplayOutcome::Result::WON)
        {
            return std::numeric_limits<double>::infinity();
        }
        // Closer is better; at the same distance, a play that goes on longer
        // (dies later, or gets stuck later) is.
        return -static_cast<double>(closest) * 100.0 + static_cast<double>(Critical()) * 0.01;
    }
    // The frame the play went wrong: its death, or where the character got stuck.
    long Critical() const
    {
        return outcome.result == ReplayOutcome::Result::LOST ? outcome.frames : lastMoveFrame;
    }
};

Trial Try(int level, const Replay& replay)
{
    Trial t;
    ReplayOptions options;
    options.maxFrames = 40 * 60;
    options.afterFrame = [&t](engine::Application& app, long frame) {
        game::PlayerController* player = game::GameManager::GetPlayer();
        auto* treasure = app.runtime().FindBehaviour<game::Treasure>();
        if (!player || !treasure || !player->gameObject().activeInHierarchy())
        {
            return;
        }
        engine::Vec3 p = player->transform().position();
        t.closest = std::min(t.closest, engine::Distance(p, treasure->transform().position()));
        if (engine::Distance(p, t.lastPosition) > 0.001f)
        {
            t.lastMoveFrame = frame;
        }
        t.lastPosition = p;
    };
    t.outcome = PlayBuiltInLevel(level, replay, options);
    return t;
}
} // namespace

int RunSolve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::optional<long> level =
        args.size() == 1 ? ParseWholeNumber(args[0], 1, game::LevelManager::maxLevel) : std::nullopt;
    if (!level)
    {
        err << "solve: " << (args.size() == 1 ? "not a level number from 1 to " +
                                                     std::to_string(game::LevelManager::maxLevel) + ": " + args[0]
                                               : std::string("expected one level number"))
            << "\nusage: quarrapin solve N\n";
        return 2;
    }
    return RunSolve(static_cast<int>(*level), out, err);
}

int RunSolve(int level, std::ostream& out, std::ostream& err)
{
    constexpr int MAX_TAPS = 40;
    constexpr long WINDOW = 90;
    constexpr long HOLD = 4;
    Replay replay;
    Trial best = Try(level, replay);
    if (best.outcome.result == ReplayOutcome::Result::NO_DATA_DIR)
    {
        err << "solve: " << best.outcome.fault << "\n";
        return 1;
    }
    if (best.outcome.result == ReplayOutcome::Result::NO_LEVEL)
    {
        err << "solve: level " << level << " cannot be started\n";
        return 1;
    }
    for (int round = 0; round < MAX_TAPS && best.outcome.result != ReplayOutcome::Result::WON; ++round)
    {
        long earliest = replay.taps.empty() ? 0 : replay.taps.back().up + 2;
        long critical = best.Critical();
        Replay bestNext;
        Trial bestTrial = best;
        for (long f = std::max(earliest, critical - WINDOW); f <= critical; f += 2)
        {
            Replay candidate = replay;
            candidate.taps.push_back({f, f + HOLD});
            Trial t = Try(level, candidate);
            if (StopRequested())
            {
                return StopExitCode();
            }
            if (t.Score() > bestTrial.Score())
            {
                bestTrial = t;
                bestNext = candidate;
                if (t.outcome.result == ReplayOutcome::Result::WON)
                {
                    break;
                }
            }
        }
        if (bestNext.taps.empty())
        {
            err << "solve: level " << level << ": no tap improves the play after " << replay.taps.size()
                << " taps (closest " << best.closest << " units)\n";
            return 1;
        }
        replay = bestNext;
        best = bestTrial;
    }
    if (best.outcome.result != ReplayOutcome::Result::WON)
    {
        err << "solve: level " << level << ": not won with " << MAX_TAPS << " taps\n";
        return 1;
    }
    out << replay.ToJsonString() << "\n";
    err << "solve: level " << level << " won in " << best.outcome.frames << " frames with " << best.outcome.stars
        << " stars\n";
    return 0;
}
