/*
 * Gives the tools one way to play a level, whether built in or held as a record. PlayableLevel
 * makes the start function that suits its level and passes it to a PlaySession, which is either
 * run to its end here or handed to the caller to step.
 */
#include "app/replay_runner.h"

#include "app/play_session.h"
#include "engine/core/assets.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <system_error>

namespace
{

// Boots a run, lets `start` ask for the play scene, then plays the taps to the end.
ReplayOutcome Play(const std::function<void()>& start, const Replay& replay, const ReplayOptions& options)
{
    PlaySession session(start, replay, options);
    // One call is enough even when it returns false: the outcome of an undecided play already
    // reads as timed out.
    session.Step(options.maxFrames);
    return session.outcome();
}

// The record wins when both are set. It is captured by reference, so the PlayableLevel must live
// until the start function has run, which PlaySession does within its constructor. The level is
// set inside the function because it must follow the reset of the game's statics there.
std::function<void()> StartOf(const PlayableLevel& level)
{
    if (level.record)
    {
        return [&record = *level.record] {
            game::LevelManager::data = record;
            game::Scenes::Load(game::Scenes::GAME_PLAY);
        };
    }
    return [n = level.builtIn] { game::LevelManager::PlayLevel(n); };
}

} // namespace

const char* ReplayOutcome::Name(Result r)
{
    switch (r)
    {
    case Result::WON:
        return "won";
    case Result::LOST:
        return "lost";
    case Result::TIMED_OUT:
        return "timed out";
    case Result::NO_LEVEL:
        return "no level";
    case Result::NO_DATA_DIR:
        return "no data dir";
    case Result::INTERRUPTED:
        return "interrupted";
    }
    return "?";
}

ReplayOutcome PlayBuiltInLevel(int level, const Replay& replay, const ReplayOptions& options)
{
    return PlayableLevel{level, std::nullopt}.Play(replay, options);
}

ReplayOutcome PlayLevelRecord(const game::LevelData& record, const Replay& replay, const ReplayOptions& options)
{
    return PlayableLevel{0, record}.Play(replay, options);
}

ReplayOutcome PlayableLevel::Play(const Replay& replay, const ReplayOptions& options) const
{
    // The leading :: is needed, since a plain Play would find this member instead of the function
    // above.
    return ::Play(StartOf(*this), replay, options);
}

std::unique_ptr<PlaySession> PlayableLevel::Start(const Replay& replay, const ReplayOptions& options) const
{
    return std::make_unique<PlaySession>(StartOf(*this), replay, options);
}

// A replay that does not parse gives nothing too, just like one that is not there.
std::optional<Replay> ShippedReplay(int level)
{
    auto text = engine::ReadTextAsset("levels/replays/" + std::to_string(level), ".json");
    if (!text)
    {
        return std::nullopt;
    }
    return Replay::Parse(*text);
}
