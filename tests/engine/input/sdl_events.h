#pragma once
// SDL events built as a window would deliver them, and a fixture that feeds
// them through FeedSdlEvent, for the tests of the SDL input translation.
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/platform/sdl/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace sdl_events
{

inline SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event MouseMotion(int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 5)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

inline SDL_Event Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    return e;
}

// A run with an input system, fed through a window of the given view.
class SdlFeedTest : public ::testing::Test
{
  protected:
    explicit SdlFeedTest(engine::SdlScreenView screen) : view(screen)
    {
    }
    engine::Runtime rt;
    engine::InputSystem& input = engine::InputSystem::Of(rt);
    engine::SdlScreenView view;

    bool Feed(const SDL_Event& e)
    {
        return engine::FeedSdlEvent(e, input, view);
    }
};

} // namespace sdl_events
