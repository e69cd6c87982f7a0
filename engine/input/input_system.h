#pragma once
// The input state of one application run: touches, the primary pointer and
// the back key. Platforms queue raw events at any time (Push*); the queue is
// applied when a frame begins, so that "went down in this frame" is exact
// and stays the same for every behaviour during the frame. Game code reads
// the state through the static facade in engine/input/input.h.
//
// Rules per frame:
// - A touch is BEGAN in the frame its finger went down, MOVED or STATIONARY
//   while held, ENDED in the frame it was lifted, and gone the frame after.
//   A finger that goes down and up between two frames is BEGAN in the first
//   frame and ENDED in the next: a touch never skips its first phase, and
//   each touch changes phase at most once per frame (what does not fit waits
//   for the next frame, in order).
// - The pointer (buttons 0, 1, 2) keeps edges: down and up in the same frame
//   both register in that frame (held is then false), as a quick click must
//   show and hide what follows it in one frame.
// - The mouse always drives the pointer. With mouse-as-finger (on by
//   default) its primary button also acts as a finger (Touch::fromMouse).
// - With touches-as-pointer (off by default; the editor turns it on) the
//   primary touch (the first finger down while the pointer is free) also
//   drives pointer button 0 and the pointer position.
// - Typing (text and editing keys) queues separately and is handed out the
//   same way: the frame's list is complete when the frame begins. Platforms
//   pass typing on only while a text field wants it.
#include "engine/core/system.h"
#include "engine/input/input_event.h"
#include "engine/input/text_input_event.h"
#include "engine/input/touch.h"

#include <memory>
#include <vector>

namespace engine
{

class InputSystem;
class Runtime;

// Something that produces input events per frame (a test's script, a replay).
// The input system asks each feed at the start of a frame, before it applies
// the queue.
class InputFeed
{
  public:
    virtual ~InputFeed() = default;
    // `frame` is the frame about to run (Time::frameCount()).
    virtual void Feed(long frame, InputSystem& input) = 0;
};

class InputSystem : public System
{
  public:
    static constexpr int POINTER_BUTTONS = 3;
    static constexpr int MAX_TOUCHES = 20;

    // The run's input system, added when it has none yet.
    static InputSystem& Of(Runtime& runtime);

    void FrameBegin() override;

    // Queueing, from the platform or a test, between frames or during one
    // (then it takes effect at the next frame).
    void Push(const InputEvent& event);
    void PushFingerDown(int64_t source, Vec2 position, int preferredId = -1);
    void PushFingerMove(int64_t source, Vec2 position);
    void PushFingerUp(int64_t source, Vec2 position);
    void PushMouseDown(int button, Vec2 position);
    void PushMouseMove(Vec2 position);
    void PushMouseUp(int button, Vec2 position);
    void PushBack();
    void PushCancelAll();
    // The platform's word that the game lost the focus; that it went off the
    // screen (which also loses the focus) or came back.
    void PushFocusLost();
    void PushHidden(bool hidden);
    // Typing for the focused text field (UTF-8 text, or an editing key).
    void PushText(std::string utf8);
    void PushTextKey(TextInputEvent::Kind kind, bool shift = false, bool word = false);
    size_t queuedEvents() const
    {
        return queue_.size() + carried_.size() + textQueue_.size();
    }

    // Feeds are asked for events at every frame start; the system keeps them.
    void AddFeed(std::shared_ptr<InputFeed> feed);
    template <class F> F* FindFeed() const
    {
        for (const auto& f : feeds_)
        {
            if (F* t = dynamic_cast<F*>(f.get()))
            {
                return t;
            }
        }
        return nullptr;
    }

    // State of the frame in progress.
    const std::vector<Touch>& touches() const
    {
        return touches_;
    }
    bool PointerDown(int button = 0) const
    {
        return button >= 0 && button < POINTER_BUTTONS && buttons_[button].down;
    }
    bool PointerHeld(int button = 0) const
    {
        return button >= 0 && button < POINTER_BUTTONS && buttons_[button].held;
    }
    bool PointerUp(int button = 0) const
    {
        return button >= 0 && button < POINTER_BUTTONS && buttons_[button].up;
    }
    Vec2 pointerPosition() const
    {
        return pointerPosition_;
    }
    bool backDown() const
    {
        return backDown_;
    }
    // The back key went down in this frame and nothing took it yet; it is
    // taken now, so one press does one thing.
    bool UseBack()
    {
        bool free = backDown_ && !backTaken_;
        backTaken_ = backTaken_ || backDown_;
        return free;
    }
    bool focusLost() const
    {
        return focusLost_;
    }
    bool hidden() const
    {
        return hidden_;
    }
    bool undoDown() const
    {
        return undoDown_;
    }
    bool redoDown() const
    {
        return redoDown_;
    }
    // The typing of this frame, in the order it came.
    const std::vector<TextInputEvent>& textInput() const
    {
        return text_;
    }
    // Whether pointer button 0 is (or was last) pressed by a finger through
    // touches-as-pointer, and that finger's id (-1 when the mouse holds it).
    bool PointerByFinger() const
    {
        return buttons_[0].byFinger;
    }
    int pointerFingerId() const
    {
        return pointerFingerId_;
    }
    // Whether a mouse has reported anything in this run (hover looks need one).
    bool mouseSeen() const
    {
        return mouseSeen_;
    }

    // Set by the UI while a text field has the focus: the platform passes
    // typing on (and shows a screen keyboard where there is one).
    void SetTextInputWanted(bool on)
    {
        textInputWanted_ = on;
    }
    bool textInputWanted() const
    {
        return textInputWanted_;
    }

    // Switches; they act on the events applied from the next frame start on.
    void SetTouchesAsPointer(bool on)
    {
        touchesAsPointer_ = on;
    }
    bool touchesAsPointer() const
    {
        return touchesAsPointer_;
    }
    void SetMouseAsFinger(bool on)
    {
        mouseAsFinger_ = on;
    }
    bool mouseAsFinger() const
    {
        return mouseAsFinger_;
    }

  private:
    // A queued event with what the system itself adds to it.
    struct Pending
    {
        InputEvent event;
        bool fromMouse = false;  // a finger event made from the primary mouse button
        bool fingerOnly = false; // its pointer part has already been applied
        bool cancel = false;     // FINGER_UP that ends the touch as CANCELED
    };
    struct Slot
    {
        Touch touch;
        int64_t source = 0;
        Vec2 frameStart;
        bool beganThisFrame = false;
    };
    // Who holds a pointer button.
    struct Button
    {
        bool held = false;
        bool down = false;
        bool up = false;
        bool byFinger = false;
        int64_t owner = 0;
    };

    void PushTextEvent(TextInputEvent event);
    void Apply(const Pending& p, std::vector<Pending>& carry, std::vector<std::pair<int64_t, bool>>& blocked);
    bool ApplyFinger(const Pending& p);
    void ApplyPointer(const Pending& p);
    void PressButton(int button, bool byFinger, int64_t owner);
    void ReleaseButton(int button, bool byFinger, int64_t owner);
    Slot* LiveSlot(int64_t source, bool fromMouse);
    bool HasSlot(int64_t source, bool fromMouse) const;
    int FreeFingerId(int preferred) const;
    void Publish();

    std::vector<Pending> queue_;
    std::vector<Pending> carried_;
    std::vector<TextInputEvent> textQueue_;
    std::vector<TextInputEvent> text_;
    std::vector<std::shared_ptr<InputFeed>> feeds_;
    std::vector<Slot> slots_;
    std::vector<Touch> touches_;
    Button buttons_[POINTER_BUTTONS];
    Vec2 pointerPosition_;
    bool backDown_ = false;
    bool backTaken_ = false;
    bool focusLost_ = false;
    bool hidden_ = false;
    bool undoDown_ = false;
    bool redoDown_ = false;
    bool mouseFingerHeld_ = false; // the primary mouse button is down and acting as a finger
    bool touchesAsPointer_ = false;
    bool mouseAsFinger_ = true;
    bool overflowLogged_ = false;
    bool textOverflowLogged_ = false;
    bool mouseSeen_ = false;
    bool textInputWanted_ = false;
    int pointerFingerId_ = -1;
};

} // namespace engine
