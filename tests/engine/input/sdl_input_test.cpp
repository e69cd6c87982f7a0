// SDL's events, built here as the window would deliver them, through
// FeedSdlEvent into what the game reads: the mouse as finger 0 and as the
// pointer, fingers in screen pixels, the back key.
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/sdl/sdl_input.h"
#include "tests/engine/input/sdl_events.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace
{

using engine::Input;
using engine::Vec2;
using Phase = engine::Touch::Phase;

using namespace sdl_events;

// Mouse positions are window units and double on the way in, as 1280 / 640 = 720 / 360 = 2. Finger
// positions are fractions of the window and are multiplied by the full pixel size.
class SdlInputTest : public SdlFeedTest
{
  protected:
    // A 640 × 360 window drawn at 1280 × 720 pixels (high DPI).
    SdlInputTest() : SdlFeedTest({640, 360, 1280, 720})
    {
    }
};

TEST_F(SdlInputTest, MouseActsAsFingerZeroInScreenPixels)
{
    // Feed returns whether the event was one the input takes. A motion without a button counts,
    // though it makes no touch.
    EXPECT_TRUE(Feed(MouseMotion(10, 10)));
    EXPECT_TRUE(Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50)));
    rt.RunFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    engine::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, Phase::BEGAN);
    EXPECT_TRUE(t.fromMouse);
    // 100 × 2 and 50 × 2, from window units to pixels.
    EXPECT_EQ(t.position, (Vec2{200, 100}));
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{200, 100}));

    rt.RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, Phase::STATIONARY);
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());

    Feed(MouseMotion(110, 60));
    rt.RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, Phase::MOVED);
    // The delta is in pixels too: 10 window units each way make 20.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{20, 20}));

    Feed(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 60));
    rt.RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, Phase::ENDED);
    EXPECT_TRUE(Input::GetPointerUp());
    // An ended touch is shown for one frame and is then gone.
    rt.RunFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, AClickBetweenTwoFramesStillJumps)
{
    // The game jumps on a first touch's first phase; a click shorter than a
    // frame must show it.
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 200));
    // Fed before any frame has run, so press and release wait in the queue together. The pointer
    // shows both edges at once; the touch keeps its end for the second frame.
    Feed(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 200));
    rt.RunFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, Phase::BEGAN);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    rt.RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, Phase::ENDED);
}

TEST_F(SdlInputTest, OtherMouseButtonsAreThePointerOnly)
{
    EXPECT_TRUE(Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1)));
    EXPECT_TRUE(Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1)));
    // The extra buttons are turned away, so Feed returns false and nothing is queued.
    EXPECT_FALSE(Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1)));
    rt.RunFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    // The pointer numbers its buttons 0 left, 1 right, 2 middle, unlike SDL, where middle is 2 and
    // right is 3.
    EXPECT_FALSE(Input::GetPointerDown(0));
    EXPECT_TRUE(Input::GetPointerDown(1));
    EXPECT_TRUE(Input::GetPointerDown(2));
}

TEST_F(SdlInputTest, FingersAreScaledFromTheWindowToScreenPixels)
{
    EXPECT_TRUE(Feed(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f)));
    EXPECT_TRUE(Feed(Finger(SDL_FINGERDOWN, 78, 1.0f, 1.0f)));
    rt.RunFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    // 0.25 × 1280 = 320 and 0.5 × 720 = 360. The far corner, 1.0, gives the full 1280 and 720 and
    // is not pulled back to the last pixel.
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{320, 360}));
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_FALSE(Input::GetTouch(0).fromMouse);
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{1280, 720}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // Touches leave the pointer alone until the switch is on.
    EXPECT_FALSE(Input::GetPointerDown());

    Feed(Finger(SDL_FINGERMOTION, 78, 0.5f, 0.5f));
    Feed(Finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
    rt.RunFrame();
    // The touches keep the order of their presses, whatever order the events came in: the motion
    // of 78 was fed first and is still second.
    EXPECT_EQ(Input::GetTouch(0).phase, Phase::ENDED);
    EXPECT_EQ(Input::GetTouch(1).phase, Phase::MOVED);
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{640, 360}));
}

TEST_F(SdlInputTest, TheSameFingerNumberOnTwoDevicesIsTwoTouches)
{
    // SDL's finger number is the same, 0, and only the device differs, 1 and 2, so a touch has to
    // be told apart by both.
    Feed(Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, 1));
    Feed(Finger(SDL_FINGERDOWN, 0, 0.2f, 0.2f, 2));
    rt.RunFrame();
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(SdlInputTest, FingersDriveThePointerWithTheSwitchOn)
{
    Input::SetTouchesAsPointer(true);
    Feed(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.25f));
    rt.RunFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    // 0.5 × 1280 = 640 and 0.25 × 720 = 180: the pointer gets the finger's place in pixels.
    EXPECT_EQ(Input::pointerPosition(), (Vec2{640, 180}));
    Feed(Finger(SDL_FINGERUP, 9, 0.5f, 0.25f));
    rt.RunFrame();
    EXPECT_TRUE(Input::GetPointerUp());
}

TEST_F(SdlInputTest, EventsSdlMadeUpFromTheOtherDeviceAreDropped)
{
    // SDL mirrors touches as mouse events and the mouse as touches; the
    // input system does its own translation, so those copies would double.
    EXPECT_FALSE(Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(Feed(MouseMotion(6, 6, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
    rt.RunFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetPointerDown());
    // They are dropped in Feed itself and never wait in the queue.
    EXPECT_EQ(input.queuedEvents(), 0u);
}

TEST_F(SdlInputTest, EscapeAndThePhoneBackButtonAreTheBackKey)
{
    struct Case
    {
        SDL_Event event;
        bool back;
    };
    const Case cases[] = {{Key(SDLK_ESCAPE), true},
                          {Key(SDLK_AC_BACK), true},
                          {Key(SDLK_ESCAPE, KMOD_NONE, 1), false}, // held key repeating
                          {Key(SDLK_SPACE), false},
                          {Key(SDLK_RETURN), false}};
    // The cases share one run, a frame each, so the order checks something as well: the repeated
    // Escape follows two real presses, and a back key left over from them would show.
    for (const Case& c : cases)
    {
        EXPECT_EQ(Feed(c.event), c.back) << SDL_GetKeyName(c.event.key.keysym.sym);
        rt.RunFrame();
        EXPECT_EQ(Input::GetBackKeyDown(), c.back) << SDL_GetKeyName(c.event.key.keysym.sym);
    }
    rt.RunFrame();
    EXPECT_FALSE(Input::GetBackKeyDown());
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfEverything)
{
    // There must be something to let go of: the button is down and has shown its first frame
    // before the focus goes.
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
    rt.RunFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(Feed(focus));
    rt.RunFrame();
    // No button release was fed. The loss of focus alone cancels the touch and gives the pointer
    // its up edge.
    EXPECT_EQ(Input::GetTouch(0).phase, Phase::CANCELED);
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
}

TEST_F(SdlInputTest, TheGameHearsWhenItLosesTheFocusAndWhileItIsOffTheScreen)
{
    // Window events share one type and differ in window.event, while the app events below are told
    // apart by the type itself.
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    auto app = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    struct Case
    {
        const char* name;
        SDL_Event event;
        // Focus lost is an edge, read in one frame. Hidden is a state that lasts until an event
        // brings the window back.
        bool focusLost;
        bool hidden;
    };
    const Case cases[] = {
        {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), true, false},
        {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), true, true},
        {"restored", window(SDL_WINDOWEVENT_RESTORED), false, false},
        {"to the background", app(SDL_APP_WILLENTERBACKGROUND), true, true},
        {"to the foreground", app(SDL_APP_DIDENTERFOREGROUND), false, false},
        {"hidden", window(SDL_WINDOWEVENT_HIDDEN), true, true},
        {"shown", window(SDL_WINDOWEVENT_SHOWN), false, false},
    };
    // The order matters, as the cases run on in one runtime: each event that hides is followed by
    // one that shows again, so a false for hidden there is a real change back.
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Feed(c.event)) << c.name;
        rt.RunFrame();
        EXPECT_EQ(Input::GetFocusLost(), c.focusLost) << c.name;
        EXPECT_EQ(Input::isHidden(), c.hidden) << c.name;
        // A frame with no event, to tell the edge from the state.
        rt.RunFrame();
        EXPECT_FALSE(Input::GetFocusLost()) << c.name << ": only in the frame it came";
        EXPECT_EQ(Input::isHidden(), c.hidden) << c.name << ": until it comes back";
    }
}

TEST_F(SdlInputTest, WithoutPixelSizeWindowUnitsArePixels)
{
    // Feed passes the view with each event, so a new one counts from the next event on. With no
    // pixel size the mouse stays at {100, 50}, and the finger is scaled by the window: 0.5 × 800 =
    // 400 and 0.5 × 450 = 225.
    view = {800, 450, 0, 0};
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
    Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    rt.RunFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 50}));
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{400, 225}));
}

} // namespace
