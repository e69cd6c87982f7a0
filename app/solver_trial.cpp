/*
 * Plays one tap list and measures it for the solver. SolverProbe starts a PlaySession whose
 * after-frame callback, AfterFrame, gathers the measurements in trial_ and ends the play on a
 * death, a fall or a standstill; Result then joins them with the session's outcome.
 * SolverTrial::Run does the same in one call.
 */
#include "app/solver_trial.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "game/gameplay/game_manager.h"
#include "game/objects/treasure.h"
#include "game/player/player_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// Below the bottom of the screen (y -3.6) with nothing left to stand on.
constexpr float FALLEN_Y = -4.5f;
constexpr float MOVED = 0.001f;
} // namespace

// Answers from the recorded frames first. Past them, a lost play gives a firm false, but a play
// that was stuck or ran out of frames gives nothing, so the caller has to play that frame to know.
std::optional<bool> SolverTrial::JumpsAt(long frame) const
{
    if (frame >= 0 && static_cast<size_t>(frame) < jumpable.size())
    {
        return jumpable[static_cast<size_t>(frame)];
    }
    if (outcome.result == ReplayOutcome::Result::LOST && frame > critical)
    {
        return false; // dead before it
    }
    return std::nullopt;
}

double SolverTrial::Score() const
{
    if (won())
    {
        return std::numeric_limits<double>::infinity();
    }
    // Three ranks packed into one number, each weight larger than the usual range of the rank
    // below. One waypoint passed, closest 2.347 and frame 80 give 1e13 - 235 * 1e5 - 80.
    return static_cast<double>(passed) * 1e13 - std::round(static_cast<double>(closest) * 100.0) * 1e5 -
           static_cast<double>(closestFrame);
}

SolverTrial SolverTrial::Run(const PlayableLevel& level, const Replay& replay, long maxFrames,
                             const std::vector<engine::Vec2>& waypoints)
{
    SolverProbe probe(level, replay, maxFrames, waypoints);
    probe.Step(maxFrames);
    return probe.Result();
}

SolverProbe::SolverProbe(const PlayableLevel& level, Replay replay, long maxFrames, std::vector<engine::Vec2> waypoints)
    : replay_(std::move(replay)), waypoints_(std::move(waypoints)),
      lastTap_(replay_.taps.empty() ? 0 : replay_.taps.back().down)
{
    ReplayOptions options;
    options.maxFrames = maxFrames;
    // The callback keeps `this`, which is why the probe cannot be copied.
    options.afterFrame = [this](engine::Application& app, long frame) { return AfterFrame(app, frame); };
    session_ = level.Start(replay_, options);
}

SolverProbe::~SolverProbe() = default;

bool SolverProbe::Step(long frames)
{
    return session_->Step(frames);
}

long SolverProbe::frames() const
{
    return session_->frames();
}

bool SolverProbe::AfterFrame(engine::Application& app, long frame)
{
    SolverTrial& t = trial_;
    game::PlayerController* player = game::GameManager::GetPlayer();
    // What the character's next frame does with a tap: it jumps when it
    // is playing on the ground or against a wall.
    bool active = player && player->gameObject().activeInHierarchy();
    bool playing = active && player->playerState == game::PlayerController::State::PLAY;
    size_t next = static_cast<size_t>(frame) + 1;
    // The state after frame f decides what a tap in frame f + 1 does, so each call writes one
    // entry ahead: after frame 0 the list has two entries, and entry 0 stays false.
    t.jumpable.resize(next + 1, false);
    t.jumpable[next] = playing && (player->isGround || player->isTouchWall);
    if (!active)
    {
        // Time without an active character counts as movement, so waiting for it is not taken for
        // being stuck.
        lastMove_ = frame;
        return true;
    }
    if (player->playerState == game::PlayerController::State::DEAD)
    {
        died_ = true;
        return false;
    }
    engine::Vec3 p = player->transform().position();
    const engine::Vec2 at{p.x, p.y};
    // A loop, since one position can lie within reach of several waypoints in a row. The distance
    // starts afresh for each new goal; otherwise a near pass of the old one would hide progress
    // towards the next.
    while (t.passed < waypoints_.size() && engine::Distance(at, waypoints_[t.passed]) < SolverTrial::WAYPOINT_RADIUS)
    {
        ++t.passed;
        t.closest = std::numeric_limits<float>::infinity();
    }
    std::optional<float> d;
    if (t.passed < waypoints_.size())
    {
        d = engine::Distance(at, waypoints_[t.passed]);
    }
    else if (auto* treasure = app.runtime().FindBehaviour<game::Treasure>())
    {
        d = engine::Distance(p, treasure->transform().position());
    }
    // The small margin keeps closestFrame at the first arrival: going from 3.000 to 2.997 changes
    // nothing.
    if (d && *d < t.closest - 0.005f)
    {
        t.closest = *d;
        t.closestFrame = frame;
    }
    if (p.y < FALLEN_Y)
    {
        died_ = true;
        return false;
    }
    if (engine::Distance(p, lastPosition_) > MOVED || !playing)
    {
        lastMove_ = frame;
    }
    lastPosition_ = p;
    // With the last movement in frame 100 and no tap left to come, the play goes on through frame
    // 159 and ends at 160.
    return frame < lastTap_ || frame - lastMove_ < SolverTrial::STUCK_FRAMES;
}

SolverTrial SolverProbe::Result() const
{
    SolverTrial t = trial_;
    t.outcome = session_->outcome();
    // AfterFrame returns false for a death and for a standstill alike; died_ tells the two apart.
    if (died_)
    {
        t.outcome.result = ReplayOutcome::Result::LOST;
    }
    t.critical = t.outcome.result == ReplayOutcome::Result::LOST ? t.outcome.frames - 1 : lastMove_;
    return t;
}
