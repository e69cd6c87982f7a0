#pragma once
// Plays an animator controller on its object: keeps the parameter values,
// the current state and its clip time, takes transitions, fires the clip's
// events (each calls a named operation on every behaviour of the object that
// publishes it) and writes the clip's frame into the picture of its object:
// a world sprite (SpriteRenderer) or, on a canvas, an image (UiImage).
//
//   auto& anim = object.AddComponent<engine::Animator>("anim/walker");
//   anim.SetBool("Flip", true);
//   anim.SetFloat(up, velocity.y); // up: an AnimatorParameter, for calls made every frame
//
// Disabling the component (or deactivating its object) holds the animator:
// it neither advances nor fires events, and resumes where it stood when it
// is enabled again. A controller that fails to load leaves the animator
// inert: parameters read as their zero values and nothing is drawn.
#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class AnimatorParameter;
class GameObject;
class UiImage;

class Animator : public Component
{
  public:
    Animator() = default;
    explicit Animator(std::string controllerPath) : controllerPath_(std::move(controllerPath))
    {
    }

    // Resource path of the controller ("anim/player"). Loaded when the
    // animator is created on an active object or first used; changing it
    // loads the new controller (at its next use) and starts over from its
    // entry state.
    const std::string& controller() const
    {
        return controllerPath_;
    }
    void SetController(std::string path);

    // The object whose picture the clips show, when not the animator's own:
    // a door's animator drives the slab inside it while the animation events
    // reach the door's behaviours.
    Ref<GameObject> picture;

    // Parameters by name. A name the controller lacks, or of another kind,
    // writes one warning per name and is otherwise ignored. SetBool and
    // GetBool also set, clear and read triggers.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    // A trigger stays set until a transition that tests it fires (which
    // consumes it) or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    // Whether a trigger is set.
    bool GetTrigger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    // The same by a parameter found once by name, for calls made every frame.
    void SetBool(AnimatorParameter& parameter, bool value);
    void SetFloat(AnimatorParameter& parameter, float value);
    void SetTrigger(AnimatorParameter& parameter);

    // A usable controller is loaded.
    bool isValid() const;
    // The current state; the entry state until the first step. "" when inert.
    const std::string& stateName() const;
    bool IsInState(std::string_view state) const;
    // Seconds since the current state was entered.
    double stateTime() const;
    // State time over the clip's length: 1 is one play of the clip, and a
    // looping clip goes on counting (2.5 is halfway through its third
    // play). 0 for a state without a clip.
    float normalizedTime() const;
    // The sheet and sheet frame the current clip shows ("" and -1 without a sprite clip).
    const std::string& currentSprite() const;
    int currentFrame() const;

    void OnCreate() override;

  private:
    friend class AnimatorSystem;
    using Clip = AnimatorController::Clip;

    bool Ensure() const;
    void Load() const;
    int Find(std::string_view name, int type) const;
    int Find(AnimatorParameter& parameter, int type) const;
    void Warn(const std::string& text) const;

    // One frame step: enter the entry state or advance the clip (firing the
    // events it passes), then take at most one transition, then show the frame.
    // Here, so that the system's pass takes the step of a flame or a saw without a call.
    void Step(float dt)
    {
        // Nothing this step does can fire an event, load another controller or leave the state; most frames,
        // the picture already shows the clip frame due.
        if (passive_ && !stale_)
        {
            prevTime_ = time_;
            time_ += static_cast<double>(dt);
            if (!StillShown())
            {
                Show();
            }
            return;
        }
        StepStates(dt);
    }
    // The step of an animator that may fire events or change state (or has its controller to load).
    void StepStates(float dt);
    // The renderer surely still shows the clip frame due, as this animator gave it: nothing to write. When it
    // cannot tell, Show finds out.
    bool StillShown() const
    {
        if (shown_.generation != generation_ || !(time_ >= shown_.from && time_ < shown_.until))
        {
            return false;
        }
        const SpriteRenderer* renderer = renderer_.get();
        if (!renderer || renderer->IsDestroyed() || renderer->changes() != shown_.changes)
        {
            return false;
        }
        const GameObject* pictureObject = picture.get();
        return &renderer->gameObject() == (pictureObject ? pictureObject : &gameObject());
    }
    void Advance(double dt);
    void EnterState(int state);
    void TryTransitions();
    bool ExitTimeReached(float exitTime) const;
    bool Fire(size_t event);
    int ClipFramePosition() const;
    int WorkOutFramePosition() const;
    void Show();

    std::string controllerPath_;
    // Loaded lazily, also from the const queries, so the values below are
    // mutable: a query before the first step already sees the defaults.
    mutable std::shared_ptr<const AnimatorController> controller_;
    mutable std::string loadedPath_;
    mutable bool loaded_ = false;
    // Nothing loaded yet, or the path changed since: the next use loads.
    mutable bool stale_ = true;
    // Tells this load from every other load of any animator, for the parameters found in it.
    mutable uint64_t loadId_ = 0;
    mutable std::vector<float> values_; // per parameter: bool and trigger 0 or 1
    mutable int state_ = -1;
    // The current state's clip, or null.
    mutable const Clip* clip_ = nullptr;
    mutable bool entered_ = false;
    // Entered, in a state whose clip has no events and with no transition out of it (from it or from any
    // state): a step only moves the time and shows the frame.
    mutable bool passive_ = false;
    mutable double time_ = 0.0;     // seconds in the state
    mutable double prevTime_ = 0.0; // before this frame's advance
    mutable long loop_ = 0;         // the play of a looping clip whose events fire next
    mutable size_t nextEvent_ = 0;
    mutable unsigned generation_ = 0; // bumped on every state entry and reload
    mutable std::vector<std::string> warned_;
    // The clip frame worked out last, and the clip times it holds for (in that state entry).
    struct FramePosition
    {
        unsigned generation = 0;
        double from = 0.0;
        double until = 0.0;
        int position = 0;
    };
    mutable FramePosition framePosition_;
    // While a step runs, the controller it began with, should an event load another.
    mutable bool stepping_ = false;
    mutable std::shared_ptr<const AnimatorController> retired_;
    bool registered_ = false;
    Ref<SpriteRenderer> renderer_;
    // What the renderer was last given (in which state entry, which clip frame) and its change count just
    // after: while all three hold, there is nothing to write. The clip frame holds while the state time is in
    // [from, until).
    struct Shown
    {
        unsigned generation = 0;
        int position = -1;
        uint64_t changes = 0;
        double from = 0.0;
        double until = -1.0;
    };
    Shown shown_;
    Ref<UiImage> image_;
};

} // namespace engine
