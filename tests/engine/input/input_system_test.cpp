// Touches, the pointer and the back key as behaviours see them frame by
// frame, with events played from a script.
#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/headless/scripted_input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{

using engine::Input;
using engine::Touch;
using engine::Vec2;
using Phase = engine::Touch::Phase;

// What one behaviour read in one frame.
struct Seen
{
    // Copies, not references into the input system, so a frame's entry keeps its values while
    // later frames go on. The order is GetTouch's, which makes touches[0] the frame's first touch.
    std::vector<Touch> touches;
    // down and up are edges, held is a state. A press and release between two frames sets down and
    // up together and leaves held false.
    bool down = false;
    bool held = false;
    bool up = false;
    Vec2 pointer;
    bool back = false;
};

// Reads the input in its per-frame step, like the game's behaviours do.
struct Probe : engine::Behaviour
{
    // One entry per Update. The fixture adds its probe before any frame has run, so an index here
    // is also a frame number.
    std::vector<Seen> frames;
    void Update() override
    {
        Seen s;
        for (int i = 0; i < Input::touchCount(); ++i)
        {
            s.touches.push_back(Input::GetTouch(i));
        }
        s.down = Input::GetPointerDown();
        s.held = Input::GetPointer();
        s.up = Input::GetPointerUp();
        s.pointer = Input::pointerPosition();
        s.back = Input::GetBackKeyDown();
        frames.push_back(s);
    }
};

// Members are initialised in the order they are declared, so rt has to stay first: the input
// system, the script and the probe are all taken from it and are held as references.
class InputTest : public ::testing::Test
{
  protected:
    engine::Runtime rt;
    engine::InputSystem& input = engine::InputSystem::Of(rt);
    engine::ScriptedInput& script = engine::ScriptedInput::Of(rt);
    Probe& probe = rt.CreateObject("probe").AddComponent<Probe>();

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            rt.RunFrame();
        }
    }
    // vector::at throws for a frame that has not run, so a wrong frame number fails the test
    // instead of reading past the end.
    const Seen& At(size_t frame) const
    {
        return probe.frames.at(frame);
    }
};

// Writes a frame's touches as id:phase in touch order, for instance "0:ended 1:stationary", and
// "-" for a frame without touches. One string compare then checks ids, phases and order together.
std::string Phases(const Seen& s)
{
    // Indexed by the phase's numeric value, so the names must stand in the order of the Phase
    // enumerators and cover each of them.
    static const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
    std::string out;
    for (const Touch& t : s.touches)
    {
        if (!out.empty())
        {
            out += ' ';
        }
        out += std::to_string(t.fingerId);
        out += ':';
        out += names[static_cast<int>(t.phase)];
    }
    return out.empty() ? "-" : out;
}

TEST_F(InputTest, OneFingerGoesThroughEveryPhaseOnceAFrameThenIsGone)
{
    // The last argument is the frame an event belongs to. Frames 1 and 3 get none, which is why
    // the finger reads as stationary there.
    script.Press(0, {100, 200}, 0);
    script.Move(0, {130, 190}, 2);
    script.Release(0, {140, 190}, 4);
    Run(6);

    const std::vector<std::string> expected = {"0:began", "0:stationary", "0:moved", "0:stationary", "0:ended", "-"};
    for (size_t f = 0; f < expected.size(); ++f)
    {
        EXPECT_EQ(Phases(At(f)), expected[f]) << "frame " << f;
    }
    EXPECT_EQ(At(0).touches[0].position, (Vec2{100, 200}));
    EXPECT_EQ(At(0).touches[0].deltaPosition, (Vec2{0, 0}));
    EXPECT_EQ(At(2).touches[0].position, (Vec2{130, 190}));
    // The step from the position of the frame before: 130 - 100 = 30 and 190 - 200 = -10. With no
    // event in frame 3 it falls back to zero.
    EXPECT_EQ(At(2).touches[0].deltaPosition, (Vec2{30, -10}));
    EXPECT_EQ(At(3).touches[0].deltaPosition, (Vec2{0, 0}));
    // The release point is where the touch ends.
    EXPECT_EQ(At(4).touches[0].position, (Vec2{140, 190}));
    EXPECT_FALSE(At(0).touches[0].fromMouse);
}

TEST_F(InputTest, EveryBehaviourReadsTheSameStateThroughoutTheFrame)
{
    // A second reader, and events queued while the frame runs: those wait
    // for the next frame instead of changing what the frame already read.
    struct Pusher : engine::Behaviour
    {
        // Set by the test after AddComponent and before the first frame, because Update uses it in
        // frame 0.
        engine::InputSystem* input = nullptr;
        void Update() override
        {
            if (engine::Time::frameCount() == 0)
            {
                // Comes in the middle of frame 0. The system hands out its own ids, so finger 7 is
                // read as finger 0 a frame later.
                input->PushFingerDown(7, {5, 5});
            }
        }
    };
    auto& pusher = rt.CreateObject("pusher").AddComponent<Pusher>();
    pusher.input = &input;
    // The fixture's probe was created before the pusher and this one after it, so there is a
    // reader on either side. Neither may see the press in frame 0, and both must see it in frame
    // 1.
    Probe& late = rt.CreateObject("late").AddComponent<Probe>();
    Run(2);
    EXPECT_EQ(Phases(At(0)), "-");
    EXPECT_EQ(Phases(late.frames.at(0)), "-");
    EXPECT_EQ(Phases(At(1)), "0:began");
    EXPECT_EQ(Phases(late.frames.at(1)), "0:began");
}

// Quick fingers: whatever happens between two frames, each touch shows its
// first phase and then its end, one phase change per frame, in order.
struct QuickCase
{
    // Ends up in the name of the generated test, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::vector<std::pair<char, long>> script; // 'd' down, 'u' up, at a frame
    // Its length also decides how many frames are run, so a trailing "-" or "0:stationary" is what
    // checks that nothing more follows.
    std::vector<std::string> phases;           // per frame from 0
};

// GoogleTest finds this overload by argument lookup and prints the case's name in a failure
// instead of its bytes.
void PrintTo(const QuickCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuickFingerTest : public InputTest, public ::testing::WithParamInterface<QuickCase>
{
};

TEST_P(QuickFingerTest, NoPhaseIsLost)
{
    // Events given the same frame arrive together, in script order. The finger stays at one point,
    // so no moved phase can blur the expected strings.
    for (const auto& [what, frame] : GetParam().script)
    {
        if (what == 'd')
        {
            script.Press(0, {10, 10}, frame);
        }
        else
        {
            script.Release(0, frame);
        }
    }
    const auto& phases = GetParam().phases;
    Run(static_cast<int>(phases.size()));
    for (size_t f = 0; f < phases.size(); ++f)
    {
        EXPECT_EQ(Phases(At(f)), phases[f]) << "frame " << f;
    }
}

// Two taps before frame 0 are four events but one phase change fits in a frame, so they spread
// over frames 0 to 3 and the finger is gone in frame 4. In the third case the release at frame 2
// shows first and the new press waits for frame 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuickFingerTest,
    ::testing::Values(QuickCase{"DownAndUpBetweenTwoFrames", {{'d', 1}, {'u', 1}}, {"-", "0:began", "0:ended", "-"}},
                      QuickCase{"TwoTapsBetweenTwoFrames",
                                {{'d', 0}, {'u', 0}, {'d', 0}, {'u', 0}},
                                {"0:began", "0:ended", "0:began", "0:ended", "-"}},
                      QuickCase{"UpAndDownAgainBetweenTwoFrames",
                                {{'d', 0}, {'u', 2}, {'d', 2}},
                                {"0:began", "0:stationary", "0:ended", "0:began", "0:stationary"}},
                      QuickCase{"UpWithoutDownIsIgnored", {{'u', 0}, {'d', 1}}, {"-", "0:began", "0:stationary"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, FingerIdsAreTheLowestFreeAndTouchesKeepTheirOrder)
{
    // 1001 to 1003 are the platform's numbers for the fingers. The ids that behaviours read start
    // at 0: 1001 becomes 0 and 1002 becomes 1.
    input.PushFingerDown(1001, {1, 1});
    Run(1);
    input.PushFingerDown(1002, {2, 2});
    Run(1);
    input.PushFingerUp(1001, {1, 1});
    Run(1);
    // Pushed once frame 2 has shown finger 0 as ended. Only then is id 0 free to be given to 1003.
    input.PushFingerDown(1003, {3, 3});
    Run(1);

    EXPECT_EQ(Phases(At(0)), "0:began");
    EXPECT_EQ(Phases(At(1)), "0:stationary 1:began");
    EXPECT_EQ(Phases(At(2)), "0:ended 1:stationary");
    // The first finger's id is free again; the held finger keeps its id and is now the first touch.
    EXPECT_EQ(Phases(At(3)), "1:stationary 0:began");
    // The place in the list and the id are separate: index 1 holds id 0 here, and the position
    // proves it is finger 1003.
    EXPECT_EQ(At(3).touches[1].position, (Vec2{3, 3}));
}

TEST_F(InputTest, TouchesDriveThePointerOnlyWhenSwitchedOn)
{
    // This half runs with the switch as it is by default, off: the finger comes and goes and the
    // pointer stays quiet.
    script.Press(0, {50, 60}, 0);
    script.Release(0, 1);
    Run(2);
    EXPECT_FALSE(At(0).down);
    EXPECT_FALSE(At(0).held);
    EXPECT_FALSE(At(1).up);

    Input::SetTouchesAsPointer(true);
    EXPECT_TRUE(Input::touchesAsPointer());
    // Two frames have run already, so the script's frame numbers must count on from here. f is the
    // next frame, and the same number finds it among the probe's frames.
    const long f = engine::Time::frameCount();
    script.Press(0, {50, 60}, f);
    script.Press(1, {400, 300}, f + 1); // a second finger never takes the pointer
    script.Move(0, {70, 80}, f + 2);
    script.Release(0, {75, 85}, f + 3);
    script.Release(1, f + 4);
    Run(5);
    // Taken after Run, since frames added later may move the vector's storage. s[0] to s[4] are
    // the five frames from f on.
    const Seen* s = &At(static_cast<size_t>(f));
    EXPECT_TRUE(s[0].down && s[0].held && !s[0].up);
    EXPECT_EQ(s[0].pointer, (Vec2{50, 60}));
    EXPECT_TRUE(!s[1].down && s[1].held && !s[1].up);
    EXPECT_EQ(s[1].pointer, (Vec2{50, 60}));
    EXPECT_EQ(s[2].pointer, (Vec2{70, 80}));
    EXPECT_TRUE(!s[3].down && !s[3].held && s[3].up);
    EXPECT_EQ(s[3].pointer, (Vec2{75, 85}));
    // After the release the pointer keeps the place where it was let go, even though the second
    // finger is still down until this frame.
    EXPECT_TRUE(!s[4].down && !s[4].held && !s[4].up);
    EXPECT_EQ(s[4].pointer, (Vec2{75, 85}));
}

TEST_F(InputTest, QuickTouchAsPointerIsDownAndUpInTheSameFrame)
{
    // The editor's marker shows and hides in the frame of a quick press,
    // while the touch itself still spreads over two frames.
    Input::SetTouchesAsPointer(true);
    script.Tap({20, 30}, 0, 0);
    Run(2);
    EXPECT_TRUE(At(0).down);
    EXPECT_TRUE(At(0).up);
    // Held tells what is left once both events are in, and by then the finger is up.
    EXPECT_FALSE(At(0).held);
    EXPECT_EQ(Phases(At(0)), "0:began");
    // The pointer has finished in frame 0 while the touch shows its end only now, so the two can
    // be a frame apart.
    EXPECT_FALSE(At(1).down || At(1).up || At(1).held);
    EXPECT_EQ(Phases(At(1)), "0:ended");
}

TEST_F(InputTest, SwitchingTouchesAsPointerOffReleasesThePointer)
{
    Input::SetTouchesAsPointer(true);
    script.Press(0, {1, 1}, 0);
    Run(1);
    // The finger is still down. Without an up edge made by the switch itself, the pointer would
    // stay held, since the finger's later release no longer reaches it.
    Input::SetTouchesAsPointer(false);
    Run(2);
    EXPECT_TRUE(At(0).held);
    EXPECT_TRUE(At(1).up);
    EXPECT_FALSE(At(1).held);
    EXPECT_FALSE(At(2).up);
    EXPECT_EQ(Phases(At(2)), "0:stationary"); // the touch itself goes on
}

TEST_F(InputTest, TheMouseIsFingerZeroAndThePointer)
{
    // No switch is set here: acting as a finger is the mouse's default. Without a button down
    // there is no touch, only a moved pointer.
    script.MouseMove({5, 5}, 0);
    script.MouseDown({10, 20}, 1);
    script.MouseMove({15, 25}, 2);
    script.MouseUp({16, 26}, 3);
    Run(5);
    EXPECT_EQ(Phases(At(0)), "-");
    EXPECT_EQ(At(0).pointer, (Vec2{5, 5})); // hovering moves the pointer
    EXPECT_EQ(Phases(At(1)), "0:began");
    EXPECT_TRUE(At(1).touches[0].fromMouse);
    EXPECT_EQ(At(1).touches[0].position, (Vec2{10, 20}));
    EXPECT_TRUE(At(1).down && At(1).held);
    EXPECT_EQ(Phases(At(2)), "0:moved");
    EXPECT_EQ(At(2).touches[0].deltaPosition, (Vec2{5, 5}));
    EXPECT_EQ(Phases(At(3)), "0:ended");
    EXPECT_TRUE(At(3).up && !At(3).held);
    // The release carries a position of its own, and the pointer goes there from {15, 25}.
    EXPECT_EQ(At(3).pointer, (Vec2{16, 26}));
    EXPECT_EQ(Phases(At(4)), "-");
}

TEST_F(InputTest, TheMouseCountsOnceForThePointerWithBothSwitchesOn)
{
    // The button could now reach the pointer by two ways, by itself and through the finger it acts
    // as. Each edge must still show in one frame only.
    Input::SetTouchesAsPointer(true);
    script.MouseDown({10, 20}, 0);
    script.MouseUp({10, 20}, 1);
    Run(2);
    EXPECT_TRUE(At(0).down);
    EXPECT_TRUE(At(1).up);
    EXPECT_FALSE(At(1).down);
    EXPECT_EQ(Phases(At(0)), "0:began");
}

TEST_F(InputTest, WithoutMouseAsFingerTheMouseIsOnlyThePointer)
{
    Input::SetMouseAsFinger(false);
    EXPECT_FALSE(Input::mouseAsFinger());
    script.MouseDown({10, 20}, 0);
    script.MouseUp({10, 20}, 1);
    Run(2);
    EXPECT_EQ(Phases(At(0)), "-");
    EXPECT_TRUE(At(0).down);
    EXPECT_TRUE(At(1).up);
}

TEST_F(InputTest, SwitchingMouseAsFingerOffEndsTheMouseFinger)
{
    script.MouseDown({10, 20}, 0);
    Run(1);
    // No button was released, so the touch is ended by the switch, in the next frame, and does not
    // linger without a source.
    Input::SetMouseAsFinger(false);
    Run(2);
    EXPECT_EQ(Phases(At(1)), "0:ended");
    EXPECT_TRUE(At(1).held); // the button itself is still down
    EXPECT_EQ(Phases(At(2)), "-");
}

TEST_F(InputTest, SecondaryMouseButtonsAreNoFingers)
{
    script.MouseDown({10, 20}, 0, 1);
    Run(1);
    EXPECT_EQ(Phases(At(0)), "-");
    EXPECT_FALSE(At(0).down);
    // The probe asks for the main button, so button 1 is read from the system itself. That works
    // after Run because the state stands until the next frame.
    EXPECT_TRUE(input.PointerDown(1));
    EXPECT_TRUE(input.PointerHeld(1));
    EXPECT_FALSE(input.PointerDown(3));
}

TEST_F(InputTest, BackKeyCountsInTheFrameItWasPressedOnly)
{
    script.Back(1);
    Run(3);
    EXPECT_FALSE(At(0).back);
    EXPECT_TRUE(At(1).back);
    EXPECT_FALSE(At(2).back);
}

TEST_F(InputTest, CancelingEndsEveryTouchAndReleasesThePointer)
{
    // The finger takes id 0 first, so the mouse's finger gets 1 this time: it too is given the
    // lowest free id. Touches do not drive the pointer here, so what is held comes from the mouse
    // alone.
    script.Press(0, {1, 1}, 0);
    script.MouseDown({9, 9}, 1);
    Run(2);
    input.PushCancelAll();
    // After the cancel a finger that is still reported moving is ignored.
    input.PushFingerMove(0, {2, 2});
    Run(2);
    EXPECT_EQ(Phases(At(1)), "0:stationary 1:began");
    EXPECT_EQ(Phases(At(2)), "0:canceled 1:canceled");
    // The cancel gives the pointer its up edge although no button release has arrived.
    EXPECT_TRUE(At(2).up);
    EXPECT_FALSE(At(2).held);
    EXPECT_EQ(Phases(At(3)), "-");
    // Releases that arrive after the cancel change nothing.
    script.MouseUp({9, 9}, engine::Time::frameCount());
    Run(1);
    EXPECT_FALSE(At(4).up);
}

TEST_F(InputTest, ScriptedEventsForAFrameAlreadyRunArriveAtTheNextFrame)
{
    Run(3);
    // Frames 0 to 2 are over, so an event for frame 1 is late. It stays pending until the next run
    // and then counts for frame 3 instead of being lost.
    script.Press(0, {1, 1}, 1);
    EXPECT_EQ(script.pending(), 1u);
    Run(1);
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_EQ(Phases(At(3)), "0:began");
}

TEST(InputWithoutSystemTest, ReadsAsNothingPressed)
{
    EXPECT_EQ(Input::touchCount(), 0);
    // A finger id of -1 marks the touch returned when there is none at that index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetBackKeyDown());
    // A runtime alone brings no input system, since InputSystem::Of is not called, so the reads
    // must still hold after a frame.
    engine::Runtime rt;
    rt.RunFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
}

TEST(InputQueueTest, MovesOfOneFingerBetweenFramesCollapse)
{
    engine::Runtime rt;
    auto& input = engine::InputSystem::Of(rt);
    input.PushFingerDown(3, {0, 0});
    for (int i = 1; i <= 1000; ++i)
    {
        input.PushFingerMove(3, {static_cast<float>(i), 0});
    }
    // One press and one move: each new move takes the place of the queued one, so a slow frame
    // does not let the queue grow.
    EXPECT_EQ(input.queuedEvents(), 2u);
    rt.RunFrame();
    ASSERT_EQ(input.touches().size(), 1u);
    // The last move's place, already in the frame of the press.
    EXPECT_EQ(input.touches()[0].position, (Vec2{1000, 0}));
}

} // namespace
