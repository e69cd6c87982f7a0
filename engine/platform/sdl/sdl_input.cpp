/*
 * Translates one SDL event at a time into calls on the input system's queue. FeedSdlEvent derives
 * a fresh Scale from the view and switches on the event type: pointer positions become screen
 * pixels, finger ids are folded into one number, and key presses are tested in a fixed order, back
 * first, then undo and redo, then text editing. Nothing is remembered between calls, so the caller
 * must pass a view that matches the window when the event is handled. SetSdlTextInput stands apart
 * and switches SDL's typing on or off.
 */
#include "engine/platform/sdl/sdl_input.h"

#include "engine/input/input_system.h"

#include <SDL.h>

#include <cstdint>

namespace engine
{
namespace
{
// Factors that turn event coordinates into screen pixels. The finger factors stay 0 when no size
// is known, and finger events are then dropped; the mouse factors stay 1, so mouse events still
// pass unscaled.
struct Scale
{
    float mouseX = 1.0f;
    float mouseY = 1.0f;
    float fingerX = 0.0f;
    float fingerY = 0.0f;
};

// With a 1280x720 window drawn at 2560x1440, the mouse factors are 2, so x = 100 becomes 200, and
// fingerX is 2560, so a finger at 0.5 lands on 1280.
Scale ScaleOf(const SdlScreenView& view)
{
    Scale s;
    const int pw = view.pixelWidth > 0 ? view.pixelWidth : view.windowWidth;
    const int ph = view.pixelHeight > 0 ? view.pixelHeight : view.windowHeight;
    if (view.windowWidth > 0 && view.windowHeight > 0)
    {
        s.mouseX = static_cast<float>(pw) / static_cast<float>(view.windowWidth);
        s.mouseY = static_cast<float>(ph) / static_cast<float>(view.windowHeight);
    }
    s.fingerX = static_cast<float>(pw);
    s.fingerY = static_cast<float>(ph);
    return s;
}

// SDL numbers the middle button 2 and the right one 3, while the queue wants right as 1 and middle
// as 2. Other buttons give -1, which makes the caller drop the event.
int PointerButton(Uint8 sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// An editing key of a focused text field; false for every other key.
bool TextKey(const SDL_KeyboardEvent& key, TextInputEvent& out)
{
    using Kind = TextInputEvent::Kind;
    const Uint16 mod = key.keysym.mod;
    // Ctrl on most systems, cmd on a Mac: both make the shortcuts.
    const bool command = (mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    // Both modifiers are written before the key is known, so `out` is partly filled even when the
    // result is false; the caller uses it only on true.
    out.shift = (mod & KMOD_SHIFT) != 0;
    out.word = (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0;
    switch (key.keysym.sym)
    {
    case SDLK_BACKSPACE:
        out.kind = Kind::BACKSPACE;
        return true;
    case SDLK_DELETE:
        out.kind = Kind::DELETE_FORWARD;
        return true;
    case SDLK_LEFT:
        out.kind = Kind::LEFT;
        return true;
    case SDLK_RIGHT:
        out.kind = Kind::RIGHT;
        return true;
    case SDLK_UP:
        out.kind = Kind::UP;
        return true;
    case SDLK_DOWN:
        out.kind = Kind::DOWN;
        return true;
    case SDLK_HOME:
        out.kind = Kind::HOME;
        return true;
    case SDLK_END:
        out.kind = Kind::END;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        out.kind = Kind::ENTER;
        return true;
    default:
        break;
    }
    // The keys above act on repeats too, so a held backspace goes on deleting; the shortcuts below
    // act once per press, so a held ctrl+V pastes once.
    if (!command || key.repeat != 0)
    {
        return false;
    }
    switch (key.keysym.sym)
    {
    case SDLK_a:
        out.kind = Kind::SELECT_ALL;
        return true;
    case SDLK_c:
        out.kind = Kind::COPY;
        return true;
    case SDLK_x:
        out.kind = Kind::CUT;
        return true;
    case SDLK_v:
        out.kind = Kind::PASTE;
        return true;
    default:
        return false;
    }
}

// One identity per finger of each touch device.
int64_t FingerSource(SDL_TouchID device, SDL_FingerID finger)
{
    // The product is taken before the xor, which spreads device ids over the 64 bits; unsigned
    // overflow simply wraps. Within one device, different finger ids can't collide, because the
    // xor is with the same value.
    const uint64_t mixed = static_cast<uint64_t>(device) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(finger);
    return static_cast<int64_t>(mixed);
}
} // namespace

bool FeedSdlEvent(const SDL_Event& event, InputSystem& input, const SdlScreenView& view)
{
    const Scale scale = ScaleOf(view);
    switch (event.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        const int button = PointerButton(b.button);
        if (b.which == SDL_TOUCH_MOUSEID || button < 0)
        {
            return false;
        }
        const Vec2 at{static_cast<float>(b.x) * scale.mouseX, static_cast<float>(b.y) * scale.mouseY};
        if (event.type == SDL_MOUSEBUTTONDOWN)
        {
            input.PushMouseDown(button, at);
        }
        else
        {
            input.PushMouseUp(button, at);
        }
        return true;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = event.motion;
        if (m.which == SDL_TOUCH_MOUSEID)
        {
            return false;
        }
        input.PushMouseMove({static_cast<float>(m.x) * scale.mouseX, static_cast<float>(m.y) * scale.mouseY});
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = event.tfinger;
        if (f.touchId == SDL_MOUSE_TOUCHID || scale.fingerX <= 0.0f || scale.fingerY <= 0.0f)
        {
            return false;
        }
        const Vec2 at{f.x * scale.fingerX, f.y * scale.fingerY};
        const int64_t source = FingerSource(f.touchId, f.fingerId);
        if (event.type == SDL_FINGERDOWN)
        {
            input.PushFingerDown(source, at);
        }
        else if (event.type == SDL_FINGERMOTION)
        {
            input.PushFingerMove(source, at);
        }
        else
        {
            input.PushFingerUp(source, at);
        }
        return true;
    }
    case SDL_KEYDOWN:
        // Tested before the text field gets the key, so escape means back even while typing.
        // Repeats are skipped, so holding the key goes back once.
        if (event.key.repeat == 0 && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK ||
                                      event.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
        {
            input.PushBack();
            return true;
        }
        // Undo and redo reach the game only while no text field wants input; with a field focused,
        // ctrl+Z falls to TextKey, which doesn't take it.
        if (!input.textInputWanted() && event.key.repeat == 0 && (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0)
        {
            const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            if (event.key.keysym.sym == SDLK_z || event.key.keysym.sym == SDLK_y)
            {
                // Ctrl+Y and ctrl+shift+Z both redo; plain ctrl+Z undoes.
                const bool redo = event.key.keysym.sym == SDLK_y || shift;
                input.Push({redo ? InputEvent::Kind::REDO : InputEvent::Kind::UNDO, 0, {}, -1});
                return true;
            }
        }
        if (input.textInputWanted())
        {
            TextInputEvent key;
            if (TextKey(event.key, key))
            {
                input.PushTextKey(key.kind, key.shift, key.word);
                return true;
            }
        }
        return false;
    case SDL_TEXTINPUT:
        // Typed text arrives here, composed by the keyboard layout or an input method.
        if (input.textInputWanted())
        {
            input.PushText(event.text.text);
            return true;
        }
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A button or finger held while the window loses focus may never
            // report its release.
            input.PushCancelAll();
            input.PushFocusLost();
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Presses are cancelled ahead of the hidden notice, since their releases may never
            // arrive once the window is out of sight.
            input.PushCancelAll();
            input.PushHidden(true);
            return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            input.PushHidden(false);
            return true;
        default:
            return false;
        }
    case SDL_APP_WILLENTERBACKGROUND:
        input.PushCancelAll();
        input.PushHidden(true);
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        input.PushHidden(false);
        return true;
    default:
        return false;
    }
}

void SetSdlTextInput(bool on)
{
    const bool active = SDL_IsTextInputActive() == SDL_TRUE;
    if (on && !active)
    {
        SDL_StartTextInput();
    }
    else if (!on && active)
    {
        SDL_StopTextInput();
    }
}

} // namespace engine
