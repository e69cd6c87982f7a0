/*
 * Keeps events in a map from frame number to a list, filled by the scripting calls through Add and
 * emptied by Feed. Events of one frame keep the order in which they were scripted. Finger calls
 * also note the latest position per finger, which the short Release reads when it is called, not
 * when the event plays.
 */
#include "engine/platform/headless/scripted_input.h"

#include "engine/core/runtime.h"

#include <memory>

namespace engine
{

ScriptedInput& ScriptedInput::Of(Runtime& runtime)
{
    InputSystem& input = InputSystem::Of(runtime);
    if (ScriptedInput* script = input.FindFeed<ScriptedInput>())
    {
        return *script;
    }
    auto script = std::make_shared<ScriptedInput>();
    // Taken before the pointer is moved away; the object itself stays where it is, so the
    // reference holds as long as the feed is kept.
    ScriptedInput& ref = *script;
    input.AddFeed(std::move(script));
    return ref;
}

void ScriptedInput::Add(long frame, const InputEvent& event)
{
    schedule_[frame].push_back(event);
}

void ScriptedInput::Press(int finger, Vec2 screen, long frame)
{
    lastPosition_[finger] = screen;
    Add(frame, {InputEvent::Kind::FINGER_DOWN, finger, screen, finger});
}

void ScriptedInput::Move(int finger, Vec2 screen, long frame)
{
    lastPosition_[finger] = screen;
    Add(frame, {InputEvent::Kind::FINGER_MOVE, finger, screen});
}

void ScriptedInput::Release(int finger, long frame)
{
    // Uses the position from the latest call, whatever its frame: a Move scripted for frame 20
    // decides a Release then scripted for frame 15. A finger with no position yet gets a default
    // Vec2.
    Add(frame, {InputEvent::Kind::FINGER_UP, finger, lastPosition_[finger]});
}

void ScriptedInput::Release(int finger, Vec2 screen, long frame)
{
    lastPosition_[finger] = screen;
    Add(frame, {InputEvent::Kind::FINGER_UP, finger, screen});
}

void ScriptedInput::Tap(Vec2 screen, long frame, int holdFrames)
{
    Press(0, screen, frame);
    // A tap at frame 12 held for 3 goes up in frame 15. A negative hold counts as 0, and the press
    // still comes first in that frame's list.
    Release(0, screen, frame + (holdFrames > 0 ? holdFrames : 0));
}

void ScriptedInput::MouseDown(Vec2 screen, long frame, int button)
{
    Add(frame, {InputEvent::Kind::MOUSE_DOWN, button, screen});
}

void ScriptedInput::MouseMove(Vec2 screen, long frame)
{
    Add(frame, {InputEvent::Kind::MOUSE_MOVE, 0, screen});
}

void ScriptedInput::MouseUp(Vec2 screen, long frame, int button)
{
    Add(frame, {InputEvent::Kind::MOUSE_UP, button, screen});
}

void ScriptedInput::Back(long frame)
{
    Add(frame, {InputEvent::Kind::BACK, 0, {}, -1});
}

void ScriptedInput::FocusLost(long frame)
{
    Add(frame, {InputEvent::Kind::FOCUS_LOST, 0, {}, -1});
}

void ScriptedInput::Hide(long frame)
{
    // As a platform reports it: off the screen is out of focus too.
    FocusLost(frame);
    Add(frame, {InputEvent::Kind::HIDDEN, 0, {}, -1});
}

void ScriptedInput::Show(long frame)
{
    Add(frame, {InputEvent::Kind::SHOWN, 0, {}, -1});
}

void ScriptedInput::Key(InputEvent::Kind kind, long frame)
{
    Add(frame, {kind, 0, {}, -1});
}

size_t ScriptedInput::pending() const
{
    size_t n = 0;
    for (const auto& [frame, events] : schedule_)
    {
        n += events.size();
    }
    return n;
}

void ScriptedInput::Clear()
{
    schedule_.clear();
    lastPosition_.clear();
}

void ScriptedInput::Feed(long frame, InputSystem& input)
{
    // The map is sorted, so the earliest frame is at the front and late events go out too. With
    // frames 3, 5 and 9 scheduled, Feed(5) pushes 3 and 5 and leaves 9.
    while (!schedule_.empty() && schedule_.begin()->first <= frame)
    {
        for (const InputEvent& e : schedule_.begin()->second)
        {
            input.Push(e);
        }
        schedule_.erase(schedule_.begin());
    }
}

} // namespace engine
