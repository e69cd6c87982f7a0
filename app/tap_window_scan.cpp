/*
 * Finds, for each chosen tap, the press frames that still win, by trying them one after another
 * with the other taps fixed. Advance first plays the list as given for its outcome, then takes
 * each tap through BeginTap, a trial of every frame in its range, and a last step that joins the
 * wins into pieces. without_ holds a value exactly while a tap is in progress.
 */
#include "app/tap_window_scan.h"

#include <string>

std::optional<std::pair<long, long>> TapWindow::own() const
{
    for (const auto& p : pieces)
    {
        if (p.first <= frame && frame <= p.second)
        {
            return p;
        }
    }
    return std::nullopt;
}

long TapWindow::size() const
{
    // Both ends belong to the piece, so 96-131 is 36 frames.
    auto p = own();
    return p ? p->second - p->first + 1 : 0;
}

std::string TapWindow::Text() const
{
    if (pieces.empty())
    {
        return "-";
    }
    std::string text;
    for (const auto& p : pieces)
    {
        if (!text.empty())
        {
            text += '+';
        }
        text += std::to_string(p.first);
        text += '-';
        text += std::to_string(p.second);
    }
    auto o = own();
    if (o && o->first == first && tap > 0)
    {
        text += " (to the previous tap)";
    }
    if (o && o->second == last)
    {
        text += " (to the next tap)";
    }
    return text;
}

TapWindowScan::TapWindowScan(PlayableLevel level, Replay replay, std::vector<size_t> taps)
    : level_(std::move(level)), replay_(std::move(replay)), taps_(std::move(taps))
{
}

TapWindowScan::TapWindowScan(PlayableLevel level, Replay replay) : TapWindowScan(std::move(level), replay, {})
{
    for (size_t i = 0; i < replay_.taps.size(); ++i)
    {
        taps_.push_back(i);
    }
}

Replay TapWindowScan::Moved(long frame) const
{
    Replay r = replay_;
    Replay::Tap& t = r.taps[taps_[next_]];
    // Has to come before `down` changes, as the hold time is read from it: a tap of 100 to 104
    // moved to 110 is released at 114.
    t.up = frame + (t.up - t.down);
    t.down = frame;
    return r;
}

void TapWindowScan::BeginTap()
{
    size_t i = taps_[next_];
    const Replay::Tap& tap = replay_.taps[i];
    TapWindow w;
    w.tap = i;
    w.frame = tap.down;
    // With a previous release at 90, an own tap of 100 to 104 and the next press at 140, the range
    // is 91 to 135; pressed at 135, the tap is released at 139, just before the next press.
    w.first = i == 0 ? 0 : replay_.taps[i - 1].up + 1;
    w.last = i + 1 < replay_.taps.size() ? replay_.taps[i + 1].down - (tap.up - tap.down) - 1
                                         : std::max(tap.down, outcome_.frames - 1);
    windows_.push_back(w);
    Replay without = replay_;
    without.taps.erase(without.taps.begin() + static_cast<long>(i));
    // The start tap gets an empty trial that is not consulted; it only marks the tap as begun.
    without_ = i == 0 ? SolverTrial{} : SolverTrial::Run(level_, without, MAX_FRAMES);
    plays_ += i == 0 ? 0 : 1;
    frame_ = w.first;
    wins_.clear();
}

bool TapWindowScan::Advance(int plays)
{
    long budget = plays;
    if (!started_)
    {
        started_ = true;
        outcome_ = SolverTrial::Run(level_, replay_, MAX_FRAMES).outcome;
        ++plays_;
        --budget;
    }
    while (!done() && budget > 0)
    {
        if (!without_)
        {
            BeginTap();
            --budget;
            continue;
        }
        TapWindow& w = windows_.back();
        if (frame_ <= w.last)
        {
            // The start tap is a press that starts the game, not a jump: it is always played.
            std::optional<bool> jumps = w.tap == 0 ? std::nullopt : without_->JumpsAt(frame_);
            bool won;
            // Only a definite "no jump" takes the result of the play without the tap. Such frames
            // use no budget, so one call can pass many of them; an unknown answer is played like a
            // jump.
            if (jumps && !*jumps)
            {
                won = without_->won();
            }
            else
            {
                won = SolverTrial::Run(level_, Moved(frame_), MAX_FRAMES).won();
                ++plays_;
                --budget;
            }
            wins_.push_back(won);
            ++frame_;
            continue;
        }
        // Wins of yes, yes, no, yes from frame 96 on become the pieces 96-97 and 99-99.
        for (size_t k = 0; k < wins_.size(); ++k)
        {
            long f = w.first + static_cast<long>(k);
            if (!wins_[k])
            {
                continue;
            }
            if (!w.pieces.empty() && w.pieces.back().second == f - 1)
            {
                w.pieces.back().second = f;
            }
            else
            {
                w.pieces.emplace_back(f, f);
            }
        }
        without_.reset();
        ++next_;
    }
    return done();
}
