/*
 * Runs a beam search over tap lists as a state machine that Step drives until a budget of plays or
 * frames is spent. START plays the start tap alone; SEARCH plays every queued one-tap extension of
 * the beam, then NextBeam picks the survivors and QueueChildren queues their extensions. A win
 * goes through Won to WINDOWS, where StepWindows alternates between scanning tap windows and
 * centring taps, or straight to DONE. Whatever a slice leaves unfinished stays in members, so the
 * next call resumes at the same candidate or scan.
 */
#include "app/level_solver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <utility>

LevelSolver::LevelSolver(PlayableLevel level) : LevelSolver(std::move(level), Settings{})
{
}

LevelSolver::LevelSolver(PlayableLevel level, Settings settings) : level_(std::move(level)), settings_(settings)
{
}

const ReplayOutcome& LevelSolver::outcome() const
{
    return best_.trial.outcome;
}

const std::vector<TapWindow>& LevelSolver::windows() const
{
    return windows_;
}

// won() means done with an empty failure_, so the text stored here is what marks the search as
// lost.
void LevelSolver::Fail(std::string why)
{
    failure_ = std::move(why);
    phase_ = Phase::DONE;
}

void LevelSolver::Won(Node node)
{
    best_ = std::move(node);
    // Nothing reads the beam, the queue or the children after a win, and their trials need not be
    // kept through the window scans.
    beam_.clear();
    queue_.clear();
    children_.clear();
    phase_ = settings_.windows ? Phase::WINDOWS : Phase::DONE;
}

long LevelSolver::maxFrames() const
{
    return TapWindowScan::MAX_FRAMES;
}

// Carries on the probe kept from the last slice when its taps equal those of `replay`; otherwise
// begins a new one and charges START_FRAMES for it. A caller that gets nothing back must ask for
// the same taps next time, or the half-played probe is thrown away.
std::optional<SolverTrial> LevelSolver::Probe(const Replay& replay, Budget& budget)
{
    if (!probe_ || probe_->replay().taps != replay.taps)
    {
        probe_ = std::make_unique<SolverProbe>(level_, replay, TapWindowScan::MAX_FRAMES, settings_.waypoints);
        budget.frames -= START_FRAMES;
    }
    const long before = probe_->frames();
    // The start charge may overdraw the budget: a slice of 100 frames is at -100 after it, yet the
    // probe is still asked for 1 frame. The next slice finds the probe begun and spends its 100
    // frames on play.
    const bool over = probe_->Step(std::max(1L, budget.frames));
    budget.frames -= probe_->frames() - before;
    if (!over)
    {
        return std::nullopt;
    }
    SolverTrial trial = probe_->Result();
    probe_.reset();
    ++plays_;
    --budget.plays;
    return trial;
}

void LevelSolver::QueueChildren()
{
    queue_.clear();
    queued_ = 0;
    children_.clear();
    for (size_t p = 0; p < beam_.size(); ++p)
    {
        const Node& parent = beam_[p];
        const SolverTrial& t = parent.trial;
        // The new press comes after the parent's last release, which keeps the taps in order and
        // apart: after a start tap of 0 to 4 the first frame tried is 5.
        long from = parent.replay.taps.back().up + 1;
        long to = static_cast<long>(t.jumpable.size()) - 1;
        if (t.outcome.result == ReplayOutcome::Result::LOST)
        {
            to = std::min(to, t.critical - 1); // a tap in the frame of the death comes too late
        }
        // Along each run of frames in which a tap would jump: every
        // `stride`-th frame from the run's first.
        long runStart = -1;
        for (long f = from; f <= to; ++f)
        {
            if (!t.jumpable[static_cast<size_t>(f)])
            {
                runStart = -1;
                continue;
            }
            if (runStart < 0)
            {
                runStart = f;
            }
            // Counting from the run's first frame gives even a one-frame run a candidate. With a
            // stride of 2, jumpable frames 5 to 9 queue 5, 7 and 9, and a run that starts at 12
            // queues 12.
            if ((f - runStart) % settings_.stride == 0)
            {
                queue_.push_back({p, f});
            }
        }
    }
}

void LevelSolver::NextBeam()
{
    std::vector<size_t> order(children_.size());
    for (size_t i = 0; i < order.size(); ++i)
    {
        order[i] = i;
    }
    // Sorts indices, so the nodes with their trials stay put. Being stable, it leaves equal scores
    // in the order they were queued, so the choice among them is repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return children_[a].trial.Score() > children_[b].trial.Score(); });
    // Keep the beam varied: one list for each way a play went (where and
    // when it went wrong, roughly), none that plays as its shorter list
    // did, and only a few grown from the same shorter list.
    auto signature = [](const SolverTrial& t) {
        // Rounding makes near-equal plays count as one: critical frames 90 to 92 all give 30, and
        // closest distances of 1.01 and 1.02 both give 20.
        return std::tuple<long, size_t, long>{t.critical / 3, t.passed, std::lround(t.closest * 20.0f)};
    };
    std::set<std::tuple<long, size_t, long>> seen;
    for (const Node& parent : beam_)
    {
        seen.insert(signature(parent.trial)); // a tap that changed nothing
    }
    const int parents = std::max(1, static_cast<int>(beam_.size()));
    // The quota rises when there are few parents, so that they can still fill the beam. With a
    // beam of 10 and a perParent of 3, one parent may give 10 children, three may give 4 each, and
    // ten may give 3 each.
    const int perParent = std::max(settings_.perParent, (settings_.beam + parents - 1) / parents);
    std::map<size_t, int> fromParent;
    std::vector<Node> next;
    for (size_t i : order)
    {
        Node& c = children_[i];
        if (!seen.insert(signature(c.trial)).second || fromParent[c.parent] >= perParent)
        {
            continue;
        }
        ++fromParent[c.parent];
        next.push_back(std::move(c));
        if (static_cast<int>(next.size()) >= settings_.beam)
        {
            break;
        }
    }
    beam_ = std::move(next);
}

namespace
{
// How far the taps after the start can each be off and the list still
// wins: the smallest margin to a window's edge, then the sum of them.
std::pair<long, long> Room(const std::vector<TapWindow>& windows)
{
    // A tap without a window of its own counts as -1, below any tap inside its window. A tap at 43
    // in a window of 40 to 48 has a margin of 3. The start tap is left out, so a list with no
    // other tap keeps the largest smallest margin and a sum of 0.
    long smallest = std::numeric_limits<long>::max();
    long total = 0;
    for (const TapWindow& w : windows)
    {
        if (w.tap > 0)
        {
            auto own = w.own();
            long margin = own ? std::min(w.frame - own->first, own->second - w.frame) : -1;
            smallest = std::min(smallest, margin);
            total += margin;
        }
    }
    return {smallest, total};
}
} // namespace

void LevelSolver::StepWindows(Budget& budget)
{
    // Scans the winning list's windows. Then, tap by tap, moves each tap to
    // the middle of its window where the list still wins (one play each),
    // and scans that list: it is kept when it has no less room, and centred
    // again, for a few passes (a tap often has room only once its
    // neighbour has moved).
    if (centring_)
    {
        // trying_ began as a copy of the best list, whose scan filled windows_, so the same index
        // names the tap and its window.
        Replay::Tap& tap = trying_->taps[centreTap_];
        const TapWindow& w = windows_[centreTap_];
        ++centreTap_;
        if (auto own = w.own())
        {
            const Replay::Tap kept = tap;
            // centreTap_ already points at the next tap here. The moved tap keeps its hold and
            // must be released before that next press: a window of 40 to 48 gives a middle of 44,
            // and with a hold of 4 the next press must be at 49 or later.
            long middle = (own->first + own->second) / 2;
            bool inOrder =
                centreTap_ >= trying_->taps.size() || middle + (tap.up - tap.down) < trying_->taps[centreTap_].down;
            if (middle != tap.down && inOrder)
            {
                tap.up = middle + (tap.up - tap.down);
                tap.down = middle;
                ++plays_;
                --budget.plays;
                if (!SolverTrial::Run(level_, *trying_, TapWindowScan::MAX_FRAMES).won())
                {
                    tap = kept;
                }
            }
        }
        if (centreTap_ >= trying_->taps.size())
        {
            centring_ = false;
            // No tap moved, so this list has been scanned already and another scan would tell
            // nothing new.
            if (trying_->taps == best_.replay.taps)
            {
                trying_.reset();
                phase_ = Phase::DONE;
            }
        }
        // Handles one tap per call, so that Step can check the budget between the plays.
        return;
    }
    if (!scan_)
    {
        scan_ = std::make_unique<TapWindowScan>(level_, trying_ ? *trying_ : best_.replay);
    }
    long before = scan_->plays();
    // The budget may be the largest long, which Advance's int cannot hold, hence the clamp.
    scan_->Advance(static_cast<int>(std::min<long>(budget.plays, std::numeric_limits<int>::max())));
    budget.plays -= scan_->plays() - before;
    if (!scan_->done())
    {
        return;
    }
    // plays() adds a live scan's count itself, so the count is banked only now, just before the
    // scan is dropped.
    plays_ += scan_->plays();
    // The first scan has nothing to beat and is taken as it is. Later ones compare pairs, so the
    // smallest margin decides and the sum only breaks ties.
    bool better =
        !trying_ || (scan_->outcome().result == ReplayOutcome::Result::WON && Room(scan_->windows()) >= Room(windows_));
    if (better)
    {
        if (trying_)
        {
            best_.replay = *trying_;
        }
        windows_ = scan_->windows();
        best_.trial.outcome = scan_->outcome();
    }
    scan_.reset();
    trying_.reset();
    // The order of the tests matters: a pass is used up only when the list was kept and centring
    // is on.
    if (better && settings_.centre && centrePasses_-- > 0 && best_.replay.taps.size() > 1)
    {
        trying_ = best_.replay;
        centreTap_ = 1;
        centring_ = true;
    }
    else
    {
        phase_ = Phase::DONE;
    }
}

bool LevelSolver::Advance(int plays)
{
    return Step({plays, std::numeric_limits<long>::max()});
}

bool LevelSolver::AdvanceFrames(long frames)
{
    return Step({std::numeric_limits<long>::max(), frames});
}

bool LevelSolver::Step(Budget budget)
{
    while (!done() && !budget.spent())
    {
        switch (phase_)
        {
        case Phase::START: {
            Node start;
            start.replay.taps.push_back({0, settings_.hold});
            std::optional<SolverTrial> trial = Probe(start.replay, budget);
            if (!trial)
            {
                return false;
            }
            start.trial = std::move(*trial);
            if (start.trial.outcome.result == ReplayOutcome::Result::NO_DATA_DIR)
            {
                Fail(start.trial.outcome.fault);
                break;
            }
            if (start.trial.outcome.result == ReplayOutcome::Result::NO_LEVEL)
            {
                Fail("the level cannot be started");
                break;
            }
            if (start.trial.won())
            {
                Won(std::move(start));
                break;
            }
            beam_.push_back(std::move(start));
            QueueChildren();
            phase_ = Phase::SEARCH;
            break;
        }
        case Phase::SEARCH: {
            if (queued_ < queue_.size())
            {
                const Candidate& c = queue_[queued_];
                Node child;
                child.parent = c.parent;
                child.replay = beam_[c.parent].replay;
                child.replay.taps.push_back({c.frame, c.frame + settings_.hold});
                std::optional<SolverTrial> trial = Probe(child.replay, budget);
                if (!trial)
                {
                    // queued_ has not moved on, so the next slice rebuilds this same candidate and
                    // Probe recognises its taps.
                    return false;
                }
                ++queued_;
                child.trial = std::move(*trial);
                // Of the lists that win with the fewest taps, the one that
                // wins soonest: the straight way through, with no waiting.
                if (child.trial.won() && (!winner_ || child.trial.outcome.frames < winner_->trial.outcome.frames))
                {
                    // On an equal frame count the earlier winner stays; a slower one is dropped
                    // and does not join children_ either.
                    winner_ = std::move(child);
                }
                else if (!child.trial.won())
                {
                    children_.push_back(std::move(child));
                }
                break;
            }
            // Reached only when the whole queue has been played, so every candidate of this length
            // has been compared before a winner is taken.
            if (winner_)
            {
                Node w = std::move(*winner_);
                winner_.reset();
                Won(std::move(w));
                break;
            }
            // The length just tried, read before NextBeam replaces the beam: with only the start
            // tap in the beam it is 2. An empty queue also ends up here, leaving no children and
            // so an empty beam.
            size_t taps = beam_.empty() ? 0 : beam_.front().replay.taps.size() + 1;
            NextBeam();
            if (beam_.empty())
            {
                Fail("no tap changes the play after " + std::to_string(taps - 1) + " taps");
            }
            else if (static_cast<int>(taps) >= settings_.maxTaps)
            {
                Fail("not won with " + std::to_string(taps) + " taps");
            }
            else if (plays_ >= settings_.maxPlays)
            {
                // Checked only between lengths, so the plays of the length under way can go past
                // the limit.
                Fail("not won after " + std::to_string(plays_) + " plays");
            }
            else
            {
                QueueChildren();
            }
            break;
        }
        case Phase::WINDOWS:
            // The window scan plays whole plays: a slice of frames holds one of them.
            if (budget.frames != std::numeric_limits<long>::max())
            {
                budget.plays = std::min(budget.plays, 1L);
            }
            StepWindows(budget);
            break;
        case Phase::DONE:
            break;
        }
    }
    return done();
}
