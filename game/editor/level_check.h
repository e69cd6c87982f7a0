#pragma once
// The editor's check of a level: a search for taps that win the level as it
// stands, and the path the character then runs. It runs off the editor's
// frames, a slice a frame (Advance, a few milliseconds each), so the editor
// never stalls. The search is the game's solver, which the host hands in as
// a service of the run (LevelChecker); a host without one offers no check.
#include "engine/core/vec.h"
#include "game/levels/level_data.h"
#include "game/levels/replay.h"

#include <memory>
#include <string>
#include <vector>

namespace game
{

class LevelCheck
{
  public:
    struct Result
    {
        bool won = false;
        // The fewest taps the search found to win, and where the character ran with them.
        Replay replay;
        std::vector<engine::Vec3> path;
        // The longest play the search tried.
        long maxFrames = 0;
        // Why there is no answer at all (the level cannot be started, ...), or "".
        std::string failure;
    };

    virtual ~LevelCheck() = default;
    // One slice of the check; true once it is over and result() holds the answer.
    virtual bool Advance() = 0;
    virtual const Result& result() const = 0;
    // Plays tried so far.
    virtual long plays() const = 0;
};

// Makes checks: a service of the run (Runtime::services()).
class LevelChecker
{
  public:
    virtual ~LevelChecker() = default;
    virtual std::unique_ptr<LevelCheck> Check(const LevelData& level) = 0;
};

} // namespace game
