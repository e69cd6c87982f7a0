#pragma once
// Searches a tap list that wins a level, for level designers: the fewest
// taps the search can find, moved to the middle of their windows so the
// list wins with room to spare, and the final list's tap windows.
//
// The search grows tap lists one tap at a time, keeping the most promising
// few of each length (nearest the treasure, or past the most of the
// designer's waypoints and nearest the next, then going wrong latest); a new
// tap goes into a frame where the character would jump, before the play went
// wrong. The first length at which a list wins is the answer, so no shorter
// list won within the search; of the lists of that length it found, the one
// that wins soonest.
//
// It runs in slices (Advance: a few plays; AdvanceFrames: a few frames of
// play, a play carried on in the next slice), so that a caller that has a
// frame to keep (the editor's check of a level) can spread the search out.
#include "app/replay_runner.h"
#include "app/solver_trial.h"
#include "app/tap_window_scan.h"
#include "game/levels/replay.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class LevelSolver
{
  public:
    struct Settings
    {
        int beam = 10;         // tap lists kept at each length
        int perParent = 3;     // of which at most this many grew from one shorter list
        int maxTaps = 12;      // the start tap included
        long stride = 2;       // frames between the presses tried along a run of jumpable frames
        long hold = 4;         // frames a tap is held
        long maxPlays = 40000; // the search gives up after this many plays
        bool centre = true;    // move the taps to the middle of their windows while that widens the tightest
        bool windows = true;   // once won, scan the windows (and centre); false: done at the win
        // Points the way passes, in order, when it leads away from the treasure first.
        std::vector<engine::Vec2> waypoints;
    };

    explicit LevelSolver(PlayableLevel level);
    LevelSolver(PlayableLevel level, Settings settings);

    // Plays at most `plays` more plays; true once the solver has finished.
    bool Advance(int plays);
    // Plays at most about `frames` more frames of the search, stopping inside
    // a play if need be; true once finished. A play's start counts as
    // START_FRAMES. (The window scan after a win plays whole plays.)
    bool AdvanceFrames(long frames);
    static constexpr long START_FRAMES = 200;
    // The frames a probing play lasts at most.
    long maxFrames() const;
    bool done() const
    {
        return phase_ == Phase::DONE;
    }
    bool won() const
    {
        return done() && failure_.empty();
    }
    // The winning list, its outcome and one window per tap (once won).
    const Replay& replay() const
    {
        return best_.replay;
    }
    const ReplayOutcome& outcome() const;
    const std::vector<TapWindow>& windows() const;
    // Why no list won (once done and not won).
    const std::string& failure() const
    {
        return failure_;
    }
    long plays() const
    {
        return plays_ + (scan_ ? scan_->plays() : 0);
    }

  private:
    enum class Phase
    {
        START,
        SEARCH,
        WINDOWS,
        DONE
    };
    struct Node
    {
        Replay replay;
        SolverTrial trial;
        size_t parent = 0;
    };
    struct Candidate
    {
        size_t parent;
        long frame;
    };
    // What a slice may still spend.
    struct Budget
    {
        long plays;
        long frames;
        bool spent() const
        {
            return plays <= 0 || frames <= 0;
        }
    };

    bool Step(Budget budget);
    // The trial of `replay`, played on from the last slice if it was begun
    // there; nothing while the slice's budget is spent before its end.
    std::optional<SolverTrial> Probe(const Replay& replay, Budget& budget);

    void QueueChildren();
    void NextBeam();
    void Won(Node node);
    void Fail(std::string why);
    void StepWindows(Budget& budget);
    PlayableLevel level_;
    Settings settings_;
    Phase phase_ = Phase::START;
    std::vector<Node> beam_;
    std::vector<Candidate> queue_;
    size_t queued_ = 0;
    std::vector<Node> children_;
    std::optional<Node> winner_;
    Node best_;
    std::unique_ptr<TapWindowScan> scan_;
    // The centred list being made or scanned, the tap to move next, and the
    // passes left.
    std::optional<Replay> trying_;
    bool centring_ = false;
    size_t centreTap_ = 1;
    int centrePasses_ = 3;
    std::vector<TapWindow> windows_;
    std::string failure_;
    long plays_ = 0;
    std::unique_ptr<SolverProbe> probe_;
};
