#pragma once
// Plays a level headless with a replay's taps and reports how the play
// ended: the engine of `quarrapin verify`, `quarrapin replay`, the
// scenario tests and the simulation benchmarks.
#include "game/levels/replay.h"
#include "game/levels/level_data.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The tools name the game's replay format plainly.
using game::Replay;

namespace engine
{
class Application;
}

class PlaySession;

struct ReplayOutcome
{
    enum class Result
    {
        WON,
        LOST,
        TIMED_OUT,
        NO_LEVEL,
        // No temporary data dir could be made, so nothing was played (the player's own is never used).
        NO_DATA_DIR,
        // A stop signal came during the play (see stop_signal.h).
        INTERRUPTED
    };
    Result result = Result::TIMED_OUT;
    long frames = 0; // frames of the play scene until the outcome
    int stars = 0;
    // Why there is no data dir, or why saving a frame failed (the play then stops there).
    std::string fault;

    static const char* Name(Result r);
};

struct ReplayOptions
{
    // Frames to play before giving up (two minutes of game time).
    long maxFrames = 120 * 60;
    // Called after every frame of the play that did not decide it (traces,
    // the solver's probes); false ends the play there, as timed out.
    std::function<bool(engine::Application&, long frame)> afterFrame;
    // Where the tap lands on the screen (pixels); away from the HUD buttons.
    float tapX = 640.0f;
    float tapY = 420.0f;
    // When set, every `dumpEvery`-th frame is rendered to DIR/frame_NNNNN.png. The dir must exist.
    std::filesystem::path framesDir;
    int dumpEvery = 10;
};

// Starts built-in level `level` as the map would (fresh progress in a
// temporary data dir, never the player's) and plays the taps.
ReplayOutcome PlayBuiltInLevel(int level, const Replay& replay, const ReplayOptions& options = {});
// Plays a level record as a play-test does.
ReplayOutcome PlayLevelRecord(const game::LevelData& record, const Replay& replay, const ReplayOptions& options = {});

// A level the headless tools play: built-in level `builtIn` as the map
// starts it, or else `record` as a play-test plays it.
struct PlayableLevel
{
    int builtIn = 0;
    std::optional<game::LevelData> record;

    ReplayOutcome Play(const Replay& replay, const ReplayOptions& options = {}) const;
    // The same play in steps (see PlaySession).
    std::unique_ptr<PlaySession> Start(const Replay& replay, const ReplayOptions& options = {}) const;
};

// The shipped replay of a built-in level, if there is one.
std::optional<Replay> ShippedReplay(int level);
