// SDL's typing through FeedSdlEvent: text and the editing keys (with the
// ctrl or cmd shortcuts) queue only while a text field wants them, and
// reach the frame's typing list in order.
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/sdl/sdl_input.h"
#include "tests/engine/input/sdl_events.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace
{

using Kind = engine::TextInputEvent::Kind;

using namespace sdl_events;

// The event starts zeroed and the copy leaves the last byte alone, so the text stays terminated
// even when a longer string is cut to fit.
SDL_Event Text(const char* text)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    return e;
}

class SdlTextInputTest : public SdlFeedTest
{
  protected:
    SdlTextInputTest() : SdlFeedTest({1280, 720, 1280, 720})
    {
    }
};

TEST_F(SdlTextInputTest, NothingIsTakenWhileNoFieldWantsTyping)
{
    // Feed returns whether the event was taken; refused ones must also leave nothing in the
    // frame's list.
    EXPECT_FALSE(Feed(Text("a")));
    EXPECT_FALSE(Feed(Key(SDLK_BACKSPACE)));
    EXPECT_FALSE(Feed(Key(SDLK_v, KMOD_LCTRL)));
    EXPECT_TRUE(Feed(Key(SDLK_ESCAPE))) << "escape stays the back key";
    rt.RunFrame();
    EXPECT_TRUE(engine::Input::textInput().empty());
    EXPECT_TRUE(engine::Input::GetBackKeyDown());
}

TEST_F(SdlTextInputTest, TypingAndEditingKeysArriveInOrder)
{
    // No input field exists in this test, so the request for typing is made by hand.
    input.SetTextInputWanted(true);
    struct Case
    {
        SDL_Event event;
        Kind kind;
        bool shift, word;
    };
    // The word flag simply reports ctrl or cmd, so it is set on the shortcuts too, not just on the
    // arrows and END.
    const Case cases[] = {
        {Key(SDLK_BACKSPACE), Kind::BACKSPACE, false, false},
        {Key(SDLK_DELETE), Kind::DELETE_FORWARD, false, false},
        {Key(SDLK_LEFT, KMOD_LSHIFT), Kind::LEFT, true, false},
        {Key(SDLK_RIGHT, KMOD_LCTRL | KMOD_LSHIFT), Kind::RIGHT, true, true},
        {Key(SDLK_UP), Kind::UP, false, false},
        {Key(SDLK_DOWN, 0, 1), Kind::DOWN, false, false}, // a held key repeats
        {Key(SDLK_HOME), Kind::HOME, false, false},
        {Key(SDLK_END, KMOD_RCTRL), Kind::END, false, true},
        {Key(SDLK_RETURN), Kind::ENTER, false, false},
        {Key(SDLK_KP_ENTER), Kind::ENTER, false, false},
        {Key(SDLK_a, KMOD_LCTRL), Kind::SELECT_ALL, false, true},
        {Key(SDLK_c, KMOD_LGUI), Kind::COPY, false, true}, // cmd on a Mac
        {Key(SDLK_x, KMOD_RCTRL), Kind::CUT, false, true},
        {Key(SDLK_v, KMOD_LCTRL), Kind::PASTE, false, true},
    };
    // Two events in a row with no key between them, so they merge into one entry.
    EXPECT_TRUE(Feed(Text("h")));
    EXPECT_TRUE(Feed(Text("é")));
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Feed(c.event)) << SDL_GetKeyName(c.event.key.keysym.sym);
    }
    EXPECT_FALSE(Feed(Key(SDLK_v))) << "a plain v comes as text, not as a key";
    // The last argument marks a repeat. Repeats are refused for the shortcut, while the held DOWN
    // above is accepted.
    EXPECT_FALSE(Feed(Key(SDLK_v, KMOD_LCTRL, 1))) << "a held shortcut pastes once";
    rt.RunFrame();
    const auto& typed = engine::Input::textInput();
    // One entry for the joined text plus one per key; the two refused v presses would show up here
    // as extras. The check is fatal because the loop below indexes by this size.
    ASSERT_EQ(typed.size(), std::size(cases) + 1);
    EXPECT_EQ(typed[0].kind, Kind::TEXT);
    EXPECT_EQ(typed[0].text, "hé") << "text in a row joins up";
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Entry 0 is the text, so key i sits at i + 1.
        EXPECT_EQ(typed[i + 1].kind, cases[i].kind) << i;
        EXPECT_EQ(typed[i + 1].shift, cases[i].shift) << i;
        EXPECT_EQ(typed[i + 1].word, cases[i].word) << i;
    }
    // Nothing was fed since the last frame, so anything found now would be typing delivered twice.
    rt.RunFrame();
    EXPECT_TRUE(engine::Input::textInput().empty()) << "each frame hands out its own typing";
}

} // namespace
