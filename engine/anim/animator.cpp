/*
 * Turns elapsed time and parameter values into the picture an object shows, by running the states
 * of a loaded controller. Nearly every entry point goes through Ensure, which loads on first use,
 * so queries work before any step. A step enters or advances the current state, firing clip events
 * on the way, then takes at most one transition, then shows the frame. Events run arbitrary
 * behaviour code that may disable the animator or load another controller, so the step checks
 * generation_ and the controller pointer after them. The same generation_ marks the cached frame
 * position and the record of what the renderer shows as out of date.
 */
#include "engine/anim/animator.h"

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_parameter.h"
#include "engine/anim/animator_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace engine
{
namespace
{
using Parameter = AnimatorController::Parameter;
using Condition = AnimatorController::Condition;
using Transition = AnimatorController::Transition;

// Clip times are sums of frame times; this slack keeps an event or frame
// that falls exactly on a frame boundary on that frame, whatever the rounding.
constexpr double EPS = 1e-5;
// Bounds the events one frame fires, should a looping clip be very short.
constexpr int MAX_EVENTS_PER_STEP = 256;

// Gives the getters that return by reference something that outlives the call when there is no
// controller or clip.
const std::string& EmptyString()
{
    static const std::string empty;
    return empty;
}

// Every load of every animator (in any run, on any thread) gets its own number, so a parameter found in one
// load is never taken for one of another.
uint64_t NextLoadId()
{
    // Counting up before returning makes the first load number 1, so 0 remains the mark of an
    // animator that has not loaded yet.
    static std::atomic<uint64_t> next{0};
    return ++next;
}
} // namespace

// Only marks the animator stale; the load waits for the next Ensure. Naming the path already
// loaded leaves the current state running, and going from A to B and back to A before any use
// cancels the reload.
void Animator::SetController(std::string path)
{
    controllerPath_ = std::move(path);
    stale_ = !loaded_ || loadedPath_ != controllerPath_;
}

void Animator::OnCreate()
{
    if (!registered_)
    {
        registered_ = true;
        gameObject().runtime().GetOrAddSystem<AnimatorSystem>().Register(*this);
    }
    // Load now, so that a faulty controller is reported when its object is made.
    if (!controllerPath_.empty())
    {
        Ensure();
    }
}

// A failed load clears stale_ as well, so it is not tried again on each call: the answer stays
// false until SetController names another path.
bool Animator::Ensure() const
{
    if (stale_)
    {
        Load();
    }
    return controller_ != nullptr;
}

void Animator::Load() const
{
    // A running step still holds pointers into the controller it began with. Only the first one
    // replaced is kept, so a second switch within the same step cannot push it out.
    if (stepping_ && !retired_)
    {
        retired_ = controller_;
    }
    loaded_ = true;
    stale_ = false;
    loadId_ = NextLoadId();
    loadedPath_ = controllerPath_;
    controller_ = controllerPath_.empty()
                      ? nullptr
                      : gameObject().runtime().GetOrAddSystem<AnimatorSystem>().Controller(controllerPath_);
    // Makes the cached frame position and shown_ invalid, and tells a Fire in progress that its
    // clip is no longer the current one.
    ++generation_;
    values_.clear();
    state_ = -1;
    clip_ = nullptr;
    entered_ = false;
    passive_ = false;
    time_ = prevTime_ = 0.0;
    loop_ = 0;
    nextEvent_ = 0;
    if (!controller_)
    {
        return;
    }
    // values_ follows the order of the controller's parameters, since Find's index is used
    // directly on both.
    for (const Parameter& p : controller_->parameters())
    {
        values_.push_back(p.type == Parameter::Type::FLOAT ? p.defaultFloat : (p.defaultBool ? 1.0f : 0.0f));
    }
    // The entry state is set without EnterState: queries can already name it, while its events at
    // time zero wait for the first step, which entered_ = false asks for.
    state_ = controller_->entryState();
    const auto& clip = controller_->states()[static_cast<size_t>(state_)].clip;
    clip_ = clip ? &*clip : nullptr;
}

// Compares the text without the object's name or path. The list outlives reloads, so a fault met
// every frame is logged once per animator.
void Animator::Warn(const std::string& text) const
{
    if (std::find(warned_.begin(), warned_.end(), text) != warned_.end())
    {
        return;
    }
    warned_.push_back(text);
    Log::Warning("Animator on '" + gameObject().name() + "' (" + loadedPath_ + "): " + text);
}

// Returns the index into values_, or -1 after a warning. May load the controller and refill
// values_, so callers must call it before they touch values_.
int Animator::Find(std::string_view name, int type) const
{
    if (!Ensure())
    {
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0)
    {
        Warn("no parameter '" + std::string(name) + "'");
        return -1;
    }
    const auto actual = controller_->parameters()[static_cast<size_t>(index)].type;
    // A trigger is a bool that transitions consume, so the bool calls reach
    // triggers too (the character's death is fired both ways).
    const bool boolOnTrigger = type == static_cast<int>(Parameter::Type::BOOL) && actual == Parameter::Type::TRIGGER;
    if (static_cast<int>(actual) != type && !boolOnTrigger)
    {
        // Indexed by the number of the parameter type, so the order here must match
        // Parameter::Type.
        static constexpr const char* NAMES[] = {"bool", "float", "trigger"};
        Warn("parameter '" + std::string(name) + "' is a " + NAMES[static_cast<int>(actual)] + ", not a " +
             NAMES[type]);
        return -1;
    }
    return index;
}

// Runs Ensure first because a load changes loadId_, which the stored index is checked against. A
// result of -1 is stored too, so a missing name costs one search per load and type rather than one
// per call.
int Animator::Find(AnimatorParameter& parameter, int type) const
{
    if (!Ensure())
    {
        return -1;
    }
    if (parameter.load_ != loadId_ || parameter.type_ != type)
    {
        parameter.index_ = Find(parameter.name_, type);
        parameter.load_ = loadId_;
        parameter.type_ = type;
    }
    return parameter.index_;
}

// Stores the value only; transitions test it in the next step that reaches TryTransitions.
void Animator::SetBool(std::string_view name, bool value)
{
    if (int i = Find(name, static_cast<int>(Parameter::Type::BOOL)); i >= 0)
    {
        values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
    }
}

void Animator::SetFloat(std::string_view name, float value)
{
    if (int i = Find(name, static_cast<int>(Parameter::Type::FLOAT)); i >= 0)
    {
        values_[static_cast<size_t>(i)] = value;
    }
}

void Animator::SetTrigger(std::string_view name)
{
    if (int i = Find(name, static_cast<int>(Parameter::Type::TRIGGER)); i >= 0)
    {
        values_[static_cast<size_t>(i)] = 1.0f;
    }
}

void Animator::ResetTrigger(std::string_view name)
{
    if (int i = Find(name, static_cast<int>(Parameter::Type::TRIGGER)); i >= 0)
    {
        values_[static_cast<size_t>(i)] = 0.0f;
    }
}

void Animator::SetBool(AnimatorParameter& parameter, bool value)
{
    if (int i = Find(parameter, static_cast<int>(Parameter::Type::BOOL)); i >= 0)
    {
        values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
    }
}

void Animator::SetFloat(AnimatorParameter& parameter, float value)
{
    if (int i = Find(parameter, static_cast<int>(Parameter::Type::FLOAT)); i >= 0)
    {
        values_[static_cast<size_t>(i)] = value;
    }
}

void Animator::SetTrigger(AnimatorParameter& parameter)
{
    if (int i = Find(parameter, static_cast<int>(Parameter::Type::TRIGGER)); i >= 0)
    {
        values_[static_cast<size_t>(i)] = 1.0f;
    }
}

bool Animator::GetBool(std::string_view name) const
{
    const int i = Find(name, static_cast<int>(Parameter::Type::BOOL));
    return i >= 0 && values_[static_cast<size_t>(i)] != 0.0f;
}

float Animator::GetFloat(std::string_view name) const
{
    const int i = Find(name, static_cast<int>(Parameter::Type::FLOAT));
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}

bool Animator::GetTrigger(std::string_view name) const
{
    const int i = Find(name, static_cast<int>(Parameter::Type::TRIGGER));
    return i >= 0 && values_[static_cast<size_t>(i)] != 0.0f;
}

// Asks the controller directly instead of through Find, so testing for a parameter that is absent
// writes no warning.
bool Animator::HasParameter(std::string_view name) const
{
    return Ensure() && controller_->FindParameter(name) >= 0;
}

bool Animator::isValid() const
{
    return Ensure();
}

const std::string& Animator::stateName() const
{
    return Ensure() ? controller_->states()[static_cast<size_t>(state_)].name : EmptyString();
}

bool Animator::IsInState(std::string_view state) const
{
    return Ensure() && stateName() == state;
}

double Animator::stateTime() const
{
    return Ensure() ? time_ : 0.0;
}

// A clip that does not loop also counts past 1, because Advance does not stop the time at its end:
// 1.25 seconds into a clip of 0.5 gives 2.5.
float Animator::normalizedTime() const
{
    if (!Ensure())
    {
        return 0.0f;
    }
    return clip_ ? static_cast<float>(time_ / clip_->length) : 0.0f;
}

const std::string& Animator::currentSprite() const
{
    if (!Ensure())
    {
        return EmptyString();
    }
    return clip_ ? clip_->sheet : EmptyString();
}

int Animator::currentFrame() const
{
    if (!Ensure())
    {
        return -1;
    }
    if (!clip_ || clip_->sheet.empty())
    {
        return -1;
    }
    // The position counts along the clip, and the list turns it into a sheet frame: with frames 4,
    // 5, 6, position 1 shows sheet frame 5.
    return clip_->frames[static_cast<size_t>(ClipFramePosition())];
}

int Animator::ClipFramePosition() const
{
    // Known to hold from the time it was worked out until the next frame boundary (or the loop's end), less a
    // margin far beyond the rounding of the sums below: the same answer as working it out again.
    if (framePosition_.generation == generation_ && time_ >= framePosition_.from && time_ < framePosition_.until)
    {
        return framePosition_.position;
    }
    return WorkOutFramePosition();
}

// Example: four frames at 10 a second, looping, length 0.4, time 0.95. Two plays are over, so
// playStart is 0.8 and t is 0.15, which gives position 1. That frame ends at 0.8 + 2 / 10 less
// EPS, and until then ClipFramePosition can answer from the cache.
int Animator::WorkOutFramePosition() const
{
    const Clip& clip = *clip_;
    double t = time_;
    double playStart = 0.0;
    double playEnd = std::numeric_limits<double>::infinity();
    if (clip.loop)
    {
        // With the slack, a time a hair short of the loop's end already counts as the next play.
        // That leaves t slightly below zero, which the max further down lifts back to 0.
        const double play = std::floor((t + EPS) / clip.length);
        playStart = play * clip.length;
        t -= playStart;
        playEnd = (play + 1.0) * clip.length - EPS;
    }
    const int last = static_cast<int>(clip.frames.size()) - 1;
    const double frame = std::floor((std::max(t, 0.0) + EPS) * clip.fps);
    // The clamp holds a finished clip on its last frame.
    const int position = std::clamp(static_cast<int>(frame), 0, last);
    constexpr double MARGIN = 1e-9;
    if (clip.length > 0.0 && clip.fps > 0.0f && std::isfinite(clip.length) && std::isfinite(clip.fps))
    {
        // The last frame has no end of its own: a looping clip leaves it at playEnd, and any other
        // clip keeps it for as long as the state lasts.
        const double frameEnd = frame >= static_cast<double>(last) ? std::numeric_limits<double>::infinity()
                                                                   : playStart + (frame + 1.0) / clip.fps - EPS;
        framePosition_ = {generation_, time_, std::min(playEnd, frameEnd) - MARGIN, position};
    }
    return position;
}

// The first step after a load enters the entry state and ignores dt, so the clip is shown from
// time zero.
void Animator::StepStates(float dt)
{
    if (!Ensure())
    {
        if (controllerPath_.empty())
        {
            Warn("no controller");
        }
        return;
    }
    // Events may switch the controller: Load keeps the one of this step alive until the step ends.
    const AnimatorController* keep = controller_.get();
    // The destructor runs on every way out, after Show, and only then lets go of the replaced
    // controller. While that one lives no new controller can take its address, so comparing with
    // keep is reliable.
    struct Stepping
    {
        const Animator& a;
        explicit Stepping(const Animator& animator) : a(animator)
        {
            a.stepping_ = true;
        }
        ~Stepping()
        {
            a.stepping_ = false;
            a.retired_.reset();
        }
    } stepping(*this);
    if (!entered_)
    {
        // Set before EnterState because an event there may load another controller, which clears
        // entered_ again; setting it afterwards would skip the new controller's entry.
        entered_ = true;
        EnterState(state_);
    }
    else
    {
        Advance(dt);
    }
    if (isActiveAndEnabled() && controller_.get() == keep)
    {
        TryTransitions();
    }
    // An animator disabled by its own event still shows the frame it stopped on. After a switch
    // nothing is shown until the new controller's first step.
    if (controller_.get() == keep)
    {
        Show();
    }
}

// Calls one event and returns whether the caller may go on; on false the caller must return
// without touching the state, which may belong to another controller by now.
bool Animator::Fire(size_t event)
{
    const unsigned generation = generation_;
    const Clip& clip = *clip_;
    const std::string& operation = clip.events[event].operation;
    if (gameObject().CallOperation(operation) == 0)
    {
        Warn("animation event '" + operation + "' of state '" +
             controller_->states()[static_cast<size_t>(state_)].name + "' has no receiver");
    }
    // Going on only while nothing the event did stops this animator.
    return generation == generation_ && isActiveAndEnabled();
}

// Also used to re-enter the same state, which restarts its clip. Time left over from the state
// before is dropped.
void Animator::EnterState(int state)
{
    ++generation_;
    state_ = state;
    time_ = prevTime_ = 0.0;
    loop_ = 0;
    nextEvent_ = 0;
    const auto& stateClip = controller_->states()[static_cast<size_t>(state)].clip;
    clip_ = stateClip ? &*stateClip : nullptr;
    const Clip* clip = clip_;
    // Depends only on the state and its controller, so it holds until the next entry or load, and
    // Step can skip events and transitions meanwhile.
    passive_ = (!clip || clip->events.empty()) && controller_->anyStateTransitions().empty() &&
               controller_->TransitionsFrom(state).empty();
    if (!clip)
    {
        return;
    }
    // Events at time zero fire on entry rather than in the next Advance. nextEvent_ moves on
    // before the call, so an event that stops the animator is not repeated on resuming, and a
    // load's reset to 0 is not overwritten.
    while (nextEvent_ < clip->events.size() && clip->events[nextEvent_].time <= EPS)
    {
        if (!Fire(nextEvent_++))
        {
            return;
        }
    }
}

// Fires the events due up to the new time in order, across loop ends. Example: length 1, event at
// 0.5, time 1.4, dt 0.2: the event of play 1 is due at 1.5, inside the target of 1.6, so it fires
// with the state time at 1.5.
void Animator::Advance(double dt)
{
    prevTime_ = time_;
    const double target = time_ + dt;
    const Clip* clip = clip_;
    if (clip && !clip->events.empty())
    {
        // Events beyond the bound are not lost: nextEvent_ and loop_ keep their place, and the
        // next step goes on from there.
        for (int fired = 0; fired < MAX_EVENTS_PER_STEP; ++fired)
        {
            if (nextEvent_ >= clip->events.size())
            {
                if (!clip->loop)
                {
                    break;
                }
                nextEvent_ = 0;
                // Moves on as soon as the last event has fired, so loop_ can be one play ahead of
                // the one on screen.
                ++loop_;
            }
            const double at = static_cast<double>(loop_) * clip->length + clip->events[nextEvent_].time;
            if (at > target + EPS)
            {
                break;
            }
            // The operation sees the state time of its event. The max keeps time from running
            // backwards when an event left over from an earlier step fires late.
            time_ = std::max(time_, at);
            if (!Fire(nextEvent_++))
            {
                // Held (or moved on) by the event: the clip stands at the event's time.
                return;
            }
        }
    }
    time_ = target;
}

bool Animator::ExitTimeReached(float exitTime) const
{
    const Clip& clip = *clip_;
    const double e = static_cast<double>(exitTime);
    if (!clip.loop)
    {
        return time_ + EPS >= e * clip.length;
    }
    // A looping state may leave each time its normalised time passes e, e + 1, e + 2, ...
    const double before = (prevTime_ + EPS) / clip.length - e;
    const double now = (time_ + EPS) / clip.length - e;
    // Example: exit time 0.75, length 1, time going from 1.7 to 1.8. before is 0.95 and now 1.05,
    // so k = 1 was just passed. In the next step before is already 1.05, and the chance returns
    // only a play later. k >= 0 rules out whole numbers passed before the first exit time.
    const double k = std::floor(now);
    return k >= 0.0 && k > before;
}

// Transitions from any state come before the state's own, and within each list the first that
// holds wins, so their order in the controller is their priority.
void Animator::TryTransitions()
{
    // Every condition must hold; a transition without conditions always does. GREATER and LESS are
    // strict, so a value equal to the threshold passes neither.
    auto holds = [&](const Transition& t) {
        for (const Condition& c : t.conditions)
        {
            const float v = values_[static_cast<size_t>(c.parameter)];
            switch (c.mode)
            {
            case Condition::Mode::IS_TRUE:
            case Condition::Mode::TRIGGER:
                if (v == 0.0f)
                {
                    return false;
                }
                break;
            case Condition::Mode::IS_FALSE:
                if (v != 0.0f)
                {
                    return false;
                }
                break;
            case Condition::Mode::GREATER:
                if (!(v > c.threshold))
                {
                    return false;
                }
                break;
            case Condition::Mode::LESS:
                if (!(v < c.threshold))
                {
                    return false;
                }
                break;
            }
        }
        return true;
    };
    const Transition* chosen = nullptr;
    for (const Transition& t : controller_->anyStateTransitions())
    {
        // Without the toSelf test, a bool that stays true would restart its target state in every
        // step.
        if ((t.toSelf || t.to != state_) && holds(t))
        {
            chosen = &t;
            break;
        }
    }
    if (!chosen)
    {
        for (const Transition& t : controller_->TransitionsFrom(state_))
        {
            if ((!t.exitTime || ExitTimeReached(*t.exitTime)) && holds(t))
            {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen)
    {
        return;
    }
    // Only the chosen transition's triggers are consumed; others stay set. This must come before
    // EnterState, whose events may set the trigger anew or load a controller with other values_.
    for (const Condition& c : chosen->conditions)
    {
        if (c.mode == Condition::Mode::TRIGGER)
        {
            values_[static_cast<size_t>(c.parameter)] = 0.0f;
        }
    }
    EnterState(chosen->to);
}

void Animator::Show()
{
    const Clip* clip = clip_;
    // A state without a sheet leaves the last picture standing.
    if (!clip || clip->sheet.empty())
    {
        return;
    }
    const int position = ClipFramePosition();
    const int frame = clip->frames[static_cast<size_t>(position)];
    GameObject* pictureObject = picture.get();
    GameObject& shown = pictureObject ? *pictureObject : gameObject();
    SpriteRenderer* renderer = renderer_.get();
    if (!renderer || renderer->IsDestroyed() || &renderer->gameObject() != &shown)
    {
        renderer = shown.GetComponent<SpriteRenderer>();
        renderer_ = renderer;
        // Another renderer's change count could happen to equal the old one, so the record must
        // not carry over.
        shown_ = {};
    }
    if (renderer)
    {
        // Nobody has set the picture since it was given this very clip frame: it still shows it.
        if (renderer->changes() == shown_.changes && shown_.generation == generation_ && shown_.position == position)
        {
            return;
        }
        // Given this state's sheet and not set since, it still shows it: only the frame moves on.
        const bool sheetShown = shown_.generation == generation_ && renderer->changes() == shown_.changes;
        if (!sheetShown && renderer->sprite() != clip->sheet)
        {
            renderer->SetSprite(clip->sheet);
        }
        if (renderer->frame() != frame)
        {
            renderer->SetFrame(frame);
        }
        // The clip times this frame holds for, when known: while the time stays inside, StillShown may tell.
        const bool known =
            framePosition_.generation == generation_ && time_ >= framePosition_.from && time_ < framePosition_.until;
        // The count is read after the writes above, so it includes them and only a later change by
        // someone else differs. With the times unknown, the range 0 to -1 is empty and StillShown
        // sends every step here.
        shown_ = {generation_, position, renderer->changes(), known ? framePosition_.from : 0.0,
                  known ? framePosition_.until : -1.0};
        return;
    }
    // Reached only when the shown object has no SpriteRenderer. No change count is kept for an
    // image, so its frame is written on each call.
    UiImage* image = image_.get();
    if (!image || image->IsDestroyed() || &image->gameObject() != &shown)
    {
        image = shown.GetComponent<UiImage>();
        image_ = image;
    }
    if (image)
    {
        if (image->sprite != clip->sheet)
        {
            image->sprite = clip->sheet;
        }
        image->frame = frame;
    }
}

} // namespace engine
