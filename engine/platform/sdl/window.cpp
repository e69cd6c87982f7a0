#include "engine/platform/sdl/window.h"

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/render/screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace engine
{

namespace
{
bool EnvSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}
} // namespace

std::unique_ptr<Window> Window::Open(const Config& config, std::string& error)
{
    const bool driverChosen = EnvSet("SDL_VIDEODRIVER");
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    // A desktop without X11 or Wayland has no window system; asking SDL
    // anyway only prints the window libraries' own complaints.
    if (!driverChosen && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
    {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // Only X11 without a Wayland session, so an X server that is not there
    // fails cleanly instead of falling through to other drivers.
    if (!driverChosen && !EnvSet("WAYLAND_DISPLAY"))
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
#endif
    if (!config.accelerated)
    {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Frames are paced by the host, not by waiting for the display.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // SDL falls back to drivers that show nothing; unless asked for, that is no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string_view name = driver ? driver : "";
    if (!driverChosen && (name == "offscreen" || name == "dummy"))
    {
        error = "no window system, only SDL's '" + std::string(name) + "' video driver";
        return nullptr;
    }
    int width = std::clamp(config.width, 64, 16384);
    int height = std::clamp(config.height, 36, 16384);
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_)
    {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    Uint32 flags = config.accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
    if (!w->renderer_ && config.accelerated)
    {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_)
    {
        error = SDL_GetError();
        return nullptr;
    }
    // A desktop SDL starts with typing on; the platform's contract has it off until a text field has the focus.
    SetSdlTextInput(false);
    return w;
}

Window::~Window()
{
    if (renderer_)
    {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_)
    {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::pixelWidth() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return std::max(w, 1);
}

int Window::pixelHeight() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return std::max(h, 1);
}

float Window::pixelsPerPoint() const
{
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(ww) : 1.0f;
}

unsigned Window::textureFormat() const
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
    {
        // The software renderer draws into the window surface: match it.
        Uint32 format = SDL_GetWindowPixelFormat(window_);
        if (format != SDL_PIXELFORMAT_UNKNOWN)
        {
            return format;
        }
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

void Window::Present()
{
    SDL_RenderPresent(renderer_);
}

int Window::windowWidth() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::windowHeight() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

bool Window::visible() const
{
    Uint32 flags = SDL_GetWindowFlags(window_);
    return (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

std::string Window::driverName() const
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
    {
        return info.name;
    }
    return "unknown";
}

Platform::Events Window::PumpEvents(InputSystem& input)
{
    Platform::Events events;
    SdlScreenView view{windowWidth(), windowHeight(), pixelWidth(), pixelHeight()};
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (event.type == SDL_QUIT)
        {
            events.closed = true;
        }
        if (event.type == SDL_WINDOWEVENT)
        {
            view = {windowWidth(), windowHeight(), pixelWidth(), pixelHeight()};
            // Resized, exposed or shown again: the window's pixels must be drawn afresh.
            events.redraw = true;
        }
        FeedSdlEvent(event, input, view);
    }
    // The pointer converts with the window's current size even while frames are not being drawn.
    Screen::Set(pixelWidth(), pixelHeight(), pixelsPerPoint());
    events.visible = visible();
    return events;
}

} // namespace engine
