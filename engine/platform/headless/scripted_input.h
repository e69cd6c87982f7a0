#pragma once
// Input played from a script, for tests, replays and the headless tools:
// "finger 0 goes down at (640, 360) in frame 12 and up in frame 15". Each
// event is handed to the input system when its frame begins, exactly as a
// platform would have queued it between the frames before.
//
// Frames are the run's frame numbers (Time::frameCount(): 0 for the first
// frame the runtime runs; between frames it names the next one). An event
// scheduled for a frame that has already begun is handed over when the next
// frame begins. Fingers scripted as N get finger id N while N is free.
#include "engine/core/vec.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"

#include <map>
#include <vector>

namespace engine
{

class Runtime;

class ScriptedInput : public InputFeed
{
  public:
    // The run's script (made, with the input system, when it has none yet).
    static ScriptedInput& Of(Runtime& runtime);

    void Press(int finger, Vec2 screen, long frame);
    void Move(int finger, Vec2 screen, long frame);
    // At the last position scripted for the finger.
    void Release(int finger, long frame);
    void Release(int finger, Vec2 screen, long frame);
    // Finger 0 down at `frame`, up `holdFrames` frames later (0: both before
    // the same frame, which the input system then spreads over two frames).
    void Tap(Vec2 screen, long frame, int holdFrames = 1);

    // The mouse (button 0 primary); with mouse-as-finger it also acts as finger 0.
    void MouseDown(Vec2 screen, long frame, int button = 0);
    void MouseMove(Vec2 screen, long frame);
    void MouseUp(Vec2 screen, long frame, int button = 0);

    void Back(long frame);
    // The window loses the focus; the game goes off the screen (losing the focus) or comes back.
    void FocusLost(long frame);
    void Hide(long frame);
    void Show(long frame);
    // A keyboard shortcut event of another kind (UNDO, REDO).
    void Key(InputEvent::Kind kind, long frame);

    // Scripted events not yet handed over.
    size_t pending() const;
    void Clear();

    void Feed(long frame, InputSystem& input) override;

  private:
    void Add(long frame, const InputEvent& event);

    std::map<long, std::vector<InputEvent>> schedule_;
    std::map<int, Vec2> lastPosition_;
};

} // namespace engine
