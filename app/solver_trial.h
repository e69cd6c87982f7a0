#pragma once
// One probing play of the level solver: how a tap list plays out, and what
// the search needs to place the next tap: how near the character came to
// the treasure (or first past the designer's waypoints on the way to it),
// the frame the play went wrong, and in which frames a tap would have made
// the character jump (in any other frame a tap does nothing, so the search
// and the window scan never need to play it).
#include "app/play_session.h"
#include "app/replay_runner.h"
#include "engine/core/vec.h"

#include <limits>
#include <memory>
#include <vector>

struct SolverTrial
{
    // A play that gets nowhere for this long after its last tap is given up as stuck.
    static constexpr long STUCK_FRAMES = 60;

    // A waypoint counts as passed when the character comes this near it.
    static constexpr float WAYPOINT_RADIUS = 0.5f;

    ReplayOutcome outcome;
    // The waypoints passed, in their order.
    size_t passed = 0;
    // The nearest the character came to its next goal, in world units: the
    // next waypoint, or the treasure once every waypoint is passed.
    float closest = std::numeric_limits<float>::infinity();
    // The first frame it came that near.
    long closestFrame = 0;
    // The frame the play went wrong: the death, the last frame the character
    // moved, or the last frame played.
    long critical = 0;
    // jumpable[f]: a tap going down in frame f makes the character jump.
    // Frames past the end of the play are not listed.
    std::vector<bool> jumpable;

    bool won() const
    {
        return outcome.result == ReplayOutcome::Result::WON;
    }
    // Whether a tap going down in `frame` makes the character jump; nothing
    // when the play ended before it for another reason than a death.
    std::optional<bool> JumpsAt(long frame) const;
    // Higher is better: a win; else more waypoints passed; else nearer the
    // next goal (to a hundredth of a unit); else getting there sooner.
    double Score() const;

    // Plays `replay` on `level` for at most `maxFrames` frames. A death ends
    // the play at once as lost; falling off the screen too. `waypoints` are
    // points the way to the treasure passes, in order: for levels whose way
    // leads away from the treasure first (up a wall, back round a turn).
    static SolverTrial Run(const PlayableLevel& level, const Replay& replay, long maxFrames,
                           const std::vector<engine::Vec2>& waypoints = {});
};

// SolverTrial::Run in steps, for a caller that spreads its plays out.
class SolverProbe
{
  public:
    SolverProbe(const PlayableLevel& level, Replay replay, long maxFrames, std::vector<engine::Vec2> waypoints = {});
    SolverProbe(const SolverProbe&) = delete;
    SolverProbe& operator=(const SolverProbe&) = delete;
    ~SolverProbe();
    // Plays at most `frames` more frames; true once the play is over.
    bool Step(long frames);
    long frames() const;
    const Replay& replay() const
    {
        return replay_;
    }
    // The trial, once Step said the play is over.
    SolverTrial Result() const;

  private:
    bool AfterFrame(engine::Application& app, long frame);

    Replay replay_;
    std::vector<engine::Vec2> waypoints_;
    SolverTrial trial_;
    long lastMove_ = 0;
    bool died_ = false;
    // Waiting is only stuck when no tap is left to come.
    long lastTap_ = 0;
    engine::Vec3 lastPosition_;
    std::unique_ptr<PlaySession> session_;
};
