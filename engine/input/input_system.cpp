/*
 * Turns raw events queued between frames into input state that stays fixed for a frame. The Push
 * methods only queue; FrameBegin clears what lasted one frame, lets the feeds push, applies the
 * events put off earlier and then the new ones, and publishes the touches. Apply sends each finger
 * event to the pointer buttons and to the touch slots, and turns the primary mouse button into a
 * finger when that is switched on. An event that would hide a touch phase before the game could
 * see it is carried to the next frame, together with the later events of that finger.
 */
#include "engine/input/input_system.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <algorithm>
#include <utility>

namespace engine
{
namespace
{
// A host that stops stepping frames must not make the queue grow without end.
constexpr size_t MAX_QUEUED = 4096;
constexpr size_t MAX_QUEUED_TEXT = 4096;

bool IsFingerEvent(InputEvent::Kind kind)
{
    return kind == InputEvent::Kind::FINGER_DOWN || kind == InputEvent::Kind::FINGER_MOVE ||
           kind == InputEvent::Kind::FINGER_UP;
}

// Ended and canceled touches stay in slots_ until the next FrameBegin, so finding a slot does not
// mean that its finger is still down.
bool IsLive(const Touch& t)
{
    return t.phase != Touch::Phase::ENDED && t.phase != Touch::Phase::CANCELED;
}
} // namespace

InputSystem& InputSystem::Of(Runtime& runtime)
{
    return runtime.GetOrAddSystem<InputSystem>();
}

void InputSystem::Push(const InputEvent& event)
{
    // Consecutive moves of one finger or of the mouse keep only the last
    // position: the frame reads where it is, not the way it went.
    if ((event.kind == InputEvent::Kind::FINGER_MOVE || event.kind == InputEvent::Kind::MOUSE_MOVE) && !queue_.empty())
    {
        InputEvent& last = queue_.back().event;
        // Only the last entry is compared, so a move never jumps over a down or up. This also runs
        // before the size check: a full queue still takes a newer position for its last move.
        if (last.kind == event.kind && last.source == event.source)
        {
            last.position = event.position;
            return;
        }
    }
    if (queue_.size() >= MAX_QUEUED)
    {
        // Warns once per frame at most; FrameBegin clears the flag.
        if (!overflowLogged_)
        {
            overflowLogged_ = true;
            Log::Warning("Input queue full: further events are dropped until the next frame");
        }
        return;
    }
    queue_.push_back(Pending{event});
}

void InputSystem::PushFingerDown(int64_t source, Vec2 position, int preferredId)
{
    Push({InputEvent::Kind::FINGER_DOWN, source, position, preferredId});
}
void InputSystem::PushFingerMove(int64_t source, Vec2 position)
{
    Push({InputEvent::Kind::FINGER_MOVE, source, position});
}
void InputSystem::PushFingerUp(int64_t source, Vec2 position)
{
    Push({InputEvent::Kind::FINGER_UP, source, position});
}
void InputSystem::PushMouseDown(int button, Vec2 position)
{
    Push({InputEvent::Kind::MOUSE_DOWN, button, position});
}
void InputSystem::PushMouseMove(Vec2 position)
{
    Push({InputEvent::Kind::MOUSE_MOVE, 0, position});
}
void InputSystem::PushMouseUp(int button, Vec2 position)
{
    Push({InputEvent::Kind::MOUSE_UP, button, position});
}
void InputSystem::PushBack()
{
    Push({InputEvent::Kind::BACK, 0, {}, -1});
}
void InputSystem::PushCancelAll()
{
    Push({InputEvent::Kind::CANCEL_ALL, 0, {}, -1});
}
void InputSystem::PushFocusLost()
{
    Push({InputEvent::Kind::FOCUS_LOST, 0, {}, -1});
}
void InputSystem::PushHidden(bool hidden)
{
    // Going off the screen also counts as losing attention, so FOCUS_LOST is queued first. Coming
    // back queues SHOWN alone.
    if (hidden)
    {
        PushFocusLost();
    }
    Push({hidden ? InputEvent::Kind::HIDDEN : InputEvent::Kind::SHOWN, 0, {}, -1});
}

void InputSystem::PushText(std::string utf8)
{
    if (utf8.empty())
    {
        return;
    }
    // Consecutive text joins up: a burst of typing is one piece.
    if (!textQueue_.empty() && textQueue_.back().kind == TextInputEvent::Kind::TEXT)
    {
        // Joins the last entry only, which keeps text and keys in order: "a", "b", a key, "c"
        // become "ab", the key, "c".
        textQueue_.back().text += utf8;
        return;
    }
    TextInputEvent e;
    e.text = std::move(utf8);
    PushTextEvent(std::move(e));
}

void InputSystem::PushTextKey(TextInputEvent::Kind kind, bool shift, bool word)
{
    // Text must come through PushText; a TEXT event from here would carry no characters.
    if (kind == TextInputEvent::Kind::TEXT)
    {
        return;
    }
    TextInputEvent e;
    e.kind = kind;
    e.shift = shift;
    e.word = word;
    PushTextEvent(std::move(e));
}

void InputSystem::PushTextEvent(TextInputEvent event)
{
    if (textQueue_.size() >= MAX_QUEUED_TEXT)
    {
        if (!textOverflowLogged_)
        {
            textOverflowLogged_ = true;
            Log::Warning("Typing queue full: further keys are dropped until the next frame");
        }
        return;
    }
    textQueue_.push_back(std::move(event));
}

void InputSystem::AddFeed(std::shared_ptr<InputFeed> feed)
{
    // Null is dropped here because FrameBegin calls each feed without a check.
    if (feed)
    {
        feeds_.push_back(std::move(feed));
    }
}

// The order of steps matters: ended touches go first, so that their fingers can come back, then
// the one-frame flags are cleared, and only then are events applied. Buttons keep held, and
// hidden_ is not reset either, since both last across frames.
void InputSystem::FrameBegin()
{
    // Touches that ended in the previous frame are gone now.
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !IsLive(s.touch); }),
                 slots_.end());
    for (Slot& s : slots_)
    {
        // Publish measures the movement of the frame from here.
        s.frameStart = s.touch.position;
        s.beganThisFrame = false;
    }
    for (Button& b : buttons_)
    {
        b.down = false;
        b.up = false;
    }
    backDown_ = false;
    backTaken_ = false;
    focusLost_ = false;
    undoDown_ = false;
    redoDown_ = false;
    overflowLogged_ = false;
    textOverflowLogged_ = false;
    text_.clear();
    // Hands over the typing and leaves an empty queue. It happens before the feeds run, so text
    // pushed by a feed is read in the next frame, while its pointer and finger events are applied
    // in this one.
    text_.swap(textQueue_);

    const long frame = Time::frameCount();
    // Counting by index keeps the loop valid if a feed adds another one while it runs.
    for (size_t i = 0; i < feeds_.size(); ++i)
    {
        feeds_[i]->Feed(frame, *this);
    }

    // What waited from the previous frame goes first, then the new events. Most frames bring none, and then
    // nothing is gathered or applied.
    const bool quiet = carried_.empty() && queue_.empty() && (mouseAsFinger_ || !mouseFingerHeld_);
    std::vector<Pending> events;
    if (!quiet)
    {
        // Carried events are older than the queued ones and must stay ahead: the delayed up of a
        // tap has to come before the next down of the same finger.
        events.swap(carried_);
        events.insert(events.end(), queue_.begin(), queue_.end());
        queue_.clear();
    }

    // Switches turned off since the last frame end what they had started.
    if (!mouseAsFinger_ && mouseFingerHeld_)
    {
        mouseFingerHeld_ = false;
        Pending up{{InputEvent::Kind::FINGER_UP, 0, pointerPosition_}, true, true};
        // pointerPosition_ does not follow the mouse while a touch holds button 0, so the up takes
        // the position of the mouse's own touch if there is one.
        for (const Slot& s : slots_)
        {
            if (s.touch.fromMouse && IsLive(s.touch))
            {
                up.event.position = s.touch.position;
            }
        }
        events.push_back(up);
    }
    if (!touchesAsPointer_ && buttons_[0].held && buttons_[0].byFinger)
    {
        // Passes the button's own owner, because ReleaseButton ignores anyone else.
        ReleaseButton(0, true, buttons_[0].owner);
    }

    if (!quiet)
    {
        std::vector<Pending> carry;
        // Fingers, as source and fromMouse, that already have an event put off in this frame.
        std::vector<std::pair<int64_t, bool>> blocked;
        for (const Pending& p : events)
        {
            Apply(p, carry, blocked);
        }
        carried_ = std::move(carry);
    }
    Publish();
}

void InputSystem::Apply(const Pending& p, std::vector<Pending>& carry, std::vector<std::pair<int64_t, bool>>& blocked)
{
    const InputEvent& e = p.event;
    if (e.kind == InputEvent::Kind::MOUSE_DOWN || e.kind == InputEvent::Kind::MOUSE_MOVE ||
        e.kind == InputEvent::Kind::MOUSE_UP)
    {
        mouseSeen_ = true;
    }
    if (IsFingerEvent(e.kind))
    {
        if (!p.fingerOnly)
        {
            // The pointer takes the event at once, even if the touch has to wait. The carried copy
            // is marked fingerOnly so that a retry does not press or release the button again. A
            // quick tap can thus set down and up of button 0 in one frame, while its touch takes
            // two.
            ApplyPointer(p);
        }
        Pending later = p;
        later.fingerOnly = true;
        const std::pair<int64_t, bool> key{e.source, p.fromMouse};
        // Once one event of a finger waits, its later ones must wait too, or they would overtake
        // it. Down, up, down, up in one frame play out as BEGAN, ENDED, BEGAN, ENDED over four
        // frames.
        if (std::find(blocked.begin(), blocked.end(), key) != blocked.end())
        {
            carry.push_back(later);
        }
        else if (!ApplyFinger(p))
        {
            blocked.push_back(key);
            carry.push_back(later);
        }
        return;
    }

    switch (e.kind)
    {
    case InputEvent::Kind::MOUSE_DOWN:
        ApplyPointer(p);
        if (e.source == 0 && mouseAsFinger_ && !mouseFingerHeld_)
        {
            mouseFingerHeld_ = true;
            // Source 0 may also be a real finger; fromMouse keeps the two apart and stops this one
            // from driving the pointer a second time. The nested call takes the finger branch
            // above and goes no deeper.
            Apply({{InputEvent::Kind::FINGER_DOWN, 0, e.position, 0}, true, true}, carry, blocked);
        }
        break;
    case InputEvent::Kind::MOUSE_MOVE:
        ApplyPointer(p);
        // Moving the mouse with the button up makes no touch.
        if (mouseFingerHeld_)
        {
            Apply({{InputEvent::Kind::FINGER_MOVE, 0, e.position}, true, true}, carry, blocked);
        }
        break;
    case InputEvent::Kind::MOUSE_UP:
        ApplyPointer(p);
        if (e.source == 0 && mouseFingerHeld_)
        {
            mouseFingerHeld_ = false;
            Apply({{InputEvent::Kind::FINGER_UP, 0, e.position}, true, true}, carry, blocked);
        }
        break;
    case InputEvent::Kind::BACK:
        backDown_ = true;
        break;
    case InputEvent::Kind::FOCUS_LOST:
        focusLost_ = true;
        break;
    case InputEvent::Kind::HIDDEN:
        hidden_ = true;
        break;
    case InputEvent::Kind::SHOWN:
        hidden_ = false;
        break;
    case InputEvent::Kind::UNDO:
        undoDown_ = true;
        break;
    case InputEvent::Kind::REDO:
        redoDown_ = true;
        break;
    case InputEvent::Kind::CANCEL_ALL: {
        for (int b = 0; b < POINTER_BUTTONS; ++b)
        {
            // Each button is released in the name of its own holder, so the owner check passes;
            // buttons that are not held are left alone.
            ReleaseButton(b, buttons_[b].byFinger, buttons_[b].owner);
        }
        mouseFingerHeld_ = false;
        // Whatever a finger still had waiting is void now.
        carry.erase(
            std::remove_if(carry.begin(), carry.end(), [](const Pending& c) { return IsFingerEvent(c.event.kind); }),
            carry.end());
        // With their waiting events gone, the fingers have nothing left to keep in order. The loop
        // below blocks again those that get a delayed cancel.
        blocked.clear();
        for (Slot& s : slots_)
        {
            if (!IsLive(s.touch))
            {
                continue;
            }
            if (s.beganThisFrame)
            {
                // Its first phase must be seen; it is canceled in the next frame.
                Pending cancel{
                    {InputEvent::Kind::FINGER_UP, s.source, s.touch.position}, s.touch.fromMouse, true, true};
                // Later events of this finger must line up behind the cancel. A new down in this
                // same frame waits for the touch to be canceled in the next frame, and begins a
                // new one in the frame after that.
                blocked.emplace_back(s.source, s.touch.fromMouse);
                carry.push_back(cancel);
            }
            else
            {
                s.touch.phase = Touch::Phase::CANCELED;
            }
        }
        break;
    }
    default:
        break;
    }
}

void InputSystem::ApplyPointer(const Pending& p)
{
    const InputEvent& e = p.event;
    Button& primary = buttons_[0];
    // While a finger holds button 0 it owns the pointer position, and mouse events leave that
    // alone.
    const bool fingerHoldsPrimary = primary.held && primary.byFinger;
    switch (e.kind)
    {
    case InputEvent::Kind::MOUSE_DOWN:
        // The source becomes an index into buttons_, so a button outside the array is ignored
        // whole, position included.
        if (e.source < 0 || e.source >= POINTER_BUTTONS)
        {
            return;
        }
        if (!fingerHoldsPrimary)
        {
            pointerPosition_ = e.position;
        }
        PressButton(static_cast<int>(e.source), false, 0);
        break;
    case InputEvent::Kind::MOUSE_MOVE:
        if (!fingerHoldsPrimary)
        {
            pointerPosition_ = e.position;
        }
        break;
    case InputEvent::Kind::MOUSE_UP:
        if (e.source < 0 || e.source >= POINTER_BUTTONS)
        {
            return;
        }
        if (!fingerHoldsPrimary)
        {
            pointerPosition_ = e.position;
        }
        ReleaseButton(static_cast<int>(e.source), false, 0);
        break;
    case InputEvent::Kind::FINGER_DOWN:
        // The first finger takes the pointer. One that comes down while button 0 is held does not
        // inherit it later, even if it stays down longer.
        if (touchesAsPointer_ && !p.fromMouse && !primary.held)
        {
            pointerPosition_ = e.position;
            PressButton(0, true, e.source);
        }
        break;
    case InputEvent::Kind::FINGER_MOVE:
        if (fingerHoldsPrimary && primary.owner == e.source && !p.fromMouse)
        {
            pointerPosition_ = e.position;
        }
        break;
    case InputEvent::Kind::FINGER_UP:
        if (fingerHoldsPrimary && primary.owner == e.source && !p.fromMouse)
        {
            pointerPosition_ = e.position;
            ReleaseButton(0, true, e.source);
        }
        break;
    default:
        break;
    }
}

// The first to press holds the button. The mouse passes owner 0, which may also be a finger's
// source, so byFinger is needed to tell them apart.
void InputSystem::PressButton(int button, bool byFinger, int64_t owner)
{
    Button& b = buttons_[button];
    if (b.held)
    {
        return; // held by someone else (the mouse or another finger)
    }
    b.held = true;
    b.down = true;
    b.byFinger = byFinger;
    b.owner = owner;
}

void InputSystem::ReleaseButton(int button, bool byFinger, int64_t owner)
{
    Button& b = buttons_[button];
    // Only the holder can release: with finger 5 on button 0, a mouse up changes nothing.
    if (!b.held || b.byFinger != byFinger || b.owner != owner)
    {
        return;
    }
    // byFinger and owner keep their values, so that Publish can still name the finger in the frame
    // in which it lifts.
    b.held = false;
    b.up = true;
}

// Returns false when the event has to wait for the next frame, and true when it was applied or can
// be ignored. Apply relies on this to decide what to carry.
bool InputSystem::ApplyFinger(const Pending& p)
{
    const InputEvent& e = p.event;
    Slot* slot = LiveSlot(e.source, p.fromMouse);
    switch (e.kind)
    {
    case InputEvent::Kind::FINGER_DOWN:
        if (slot)
        {
            // A second down for a finger that is down: it just moved there.
            slot->touch.position = e.position;
            return true;
        }
        if (HasSlot(e.source, p.fromMouse))
        {
            return false; // the same finger ended in this frame; it comes back in the next
        }
        if (static_cast<int>(slots_.size()) >= MAX_TOUCHES)
        {
            return true; // more fingers than any screen reports: ignored
        }
        {
            Slot s;
            s.source = e.source;
            s.touch.fingerId = FreeFingerId(e.preferredId);
            s.touch.position = e.position;
            s.touch.phase = Touch::Phase::BEGAN;
            s.touch.fromMouse = p.fromMouse;
            s.frameStart = e.position;
            s.beganThisFrame = true;
            slots_.push_back(s);
        }
        return true;
    case InputEvent::Kind::FINGER_MOVE:
        if (slot)
        {
            // A touch that began in this frame also moves, but stays BEGAN and is published at its
            // newest position.
            slot->touch.position = e.position;
        }
        return true;
    case InputEvent::Kind::FINGER_UP:
        // No live touch to end, for instance because its down was ignored at MAX_TOUCHES.
        if (!slot)
        {
            return true;
        }
        if (slot->beganThisFrame)
        {
            return false; // BEGAN must be seen for a frame; ENDED follows in the next
        }
        // A canceled touch stays at its last known position.
        if (!p.cancel)
        {
            slot->touch.position = e.position;
        }
        slot->touch.phase = p.cancel ? Touch::Phase::CANCELED : Touch::Phase::ENDED;
        return true;
    default:
        return true;
    }
}

// The pointer leads into slots_ and is valid only until a slot is added or removed.
InputSystem::Slot* InputSystem::LiveSlot(int64_t source, bool fromMouse)
{
    for (Slot& s : slots_)
    {
        if (s.source == source && s.touch.fromMouse == fromMouse && IsLive(s.touch))
        {
            return &s;
        }
    }
    return nullptr;
}

// Unlike LiveSlot, this also finds touches that ended in the current frame.
bool InputSystem::HasSlot(int64_t source, bool fromMouse) const
{
    return std::any_of(slots_.begin(), slots_.end(),
                       [&](const Slot& s) { return s.source == source && s.touch.fromMouse == fromMouse; });
}

// Ids of touches that ended in this frame still count as taken. With 0 and 2 in use, a preferred 2
// gives 1, and so does -1.
int InputSystem::FreeFingerId(int preferred) const
{
    auto taken = [&](int id) {
        return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.touch.fingerId == id; });
    };
    if (preferred >= 0 && !taken(preferred))
    {
        return preferred;
    }
    int id = 0;
    while (taken(id))
    {
        ++id;
    }
    return id;
}

void InputSystem::Publish()
{
    // Stays -1 when no touch drives the pointer.
    pointerFingerId_ = -1;
    if (buttons_[0].byFinger)
    {
        for (const Slot& s : slots_)
        {
            if (s.source == buttons_[0].owner && !s.touch.fromMouse)
            {
                pointerFingerId_ = s.touch.fingerId;
            }
        }
    }
    // Slots are appended as fingers go down, and removal keeps their order, so the list is ordered
    // by down as well.
    touches_.clear();
    for (Slot& s : slots_)
    {
        if (s.beganThisFrame)
        {
            s.touch.deltaPosition = {};
        }
        else
        {
            // The net movement of the frame: from x = 10 to 13 and back to 12 gives 2. Ended
            // touches get it too, but keep their final phase.
            s.touch.deltaPosition = s.touch.position - s.frameStart;
            if (IsLive(s.touch))
            {
                // An exact comparison: a finger that returns to its starting point within the
                // frame counts as STATIONARY.
                s.touch.phase = s.touch.position == s.frameStart ? Touch::Phase::STATIONARY : Touch::Phase::MOVED;
            }
        }
        touches_.push_back(s.touch);
    }
}

} // namespace engine
