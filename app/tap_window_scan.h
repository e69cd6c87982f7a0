#pragma once
// The window of each tap of a winning tap list: the frames the tap can be
// moved to, the other taps fixed, with the level still won. A tap stays
// between its neighbours (its press after the previous release, its release
// before the next press) and keeps how long it is held; the last tap goes no
// later than the frame the level is won. A window can be broken into pieces;
// its size is the piece that holds the tap's own frame.
//
// The scan runs in slices of a few plays (Advance), so a caller with a frame
// to keep can spread it out. Frames in which a tap would not make the
// character jump play as if the tap were not there: they are judged by one
// play without the tap instead of one play each (not so the start tap, a
// press that starts the game).
#include "app/replay_runner.h"
#include "app/solver_trial.h"
#include "game/levels/replay.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

struct TapWindow
{
    size_t tap = 0; // index in the tap list
    long frame = 0; // the tap's own press frame
    long first = 0; // the frames scanned
    long last = 0;
    // Runs of winning press frames, in order.
    std::vector<std::pair<long, long>> pieces;

    // The piece holding `frame`; nothing when the tap's own frame loses.
    std::optional<std::pair<long, long>> own() const;
    long size() const;
    bool broken() const
    {
        return pieces.size() > 1;
    }
    // "96-131", "96-131 (to the next tap)", "96-112+114-131", "-".
    std::string Text() const;
};

class TapWindowScan
{
  public:
    static constexpr long MAX_FRAMES = 40 * 60;

    // Scans the taps of `replay` whose indices are in `taps`, in that order.
    TapWindowScan(PlayableLevel level, Replay replay, std::vector<size_t> taps);
    // Every tap of `replay`.
    TapWindowScan(PlayableLevel level, Replay replay);

    // Plays at most `plays` more plays; true once every tap is scanned.
    bool Advance(int plays);
    bool done() const
    {
        return next_ >= taps_.size();
    }
    // One per scanned tap, in the order asked; complete once done().
    const std::vector<TapWindow>& windows() const
    {
        return windows_;
    }
    long plays() const
    {
        return plays_;
    }
    // The outcome of the list as given.
    const ReplayOutcome& outcome() const
    {
        return outcome_;
    }

  private:
    void BeginTap();
    Replay Moved(long frame) const;

    PlayableLevel level_;
    Replay replay_;
    std::vector<size_t> taps_;
    std::vector<TapWindow> windows_;
    ReplayOutcome outcome_;
    bool started_ = false;
    size_t next_ = 0;
    // The tap being scanned: the play without it, and the next frame to try.
    std::optional<SolverTrial> without_;
    long frame_ = 0;
    std::vector<bool> wins_;
    long plays_ = 0;
};
