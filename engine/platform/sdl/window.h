#pragma once
// The game's window on a desktop: landscape 16:9 (1280 × 720 by default),
// resizable (the view letterboxes), high-DPI aware. It draws with SDL's
// software renderer straight into the window's framebuffer, which costs far
// less CPU than a GL renderer over a software rasteriser; `accelerated`
// asks for the GPU renderer instead where one exists. In the web page the
// window is the page's canvas (WebPlatform asks for WebGL there).
#include "engine/platform/platform.h"
#include "engine/render/render_target.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine
{

class Window : public RenderTarget
{
  public:
    struct Config
    {
        std::string title = "Quarrapin";
        int width = 1280;
        int height = 720;
        bool accelerated = false;
    };

    // Starts SDL's video and opens the window; nullptr, with the reason in
    // `error`, when there is no display to open it on.
    static std::unique_ptr<Window> Open(const Config& config, std::string& error);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() override;

    SDL_Renderer* sdlRenderer() const override
    {
        return renderer_;
    }
    int pixelWidth() const override;
    int pixelHeight() const override;
    float pixelsPerPoint() const override;
    unsigned textureFormat() const override;
    void Present() override;

    SDL_Window* sdlWindow() const
    {
        return window_;
    }
    // The size in window coordinates (what SDL's mouse events use).
    int windowWidth() const;
    int windowHeight() const;
    // Shown and not minimised: frames are worth drawing.
    bool visible() const;
    // The name of the SDL render driver in use ("software", "opengl", ...).
    std::string driverName() const;

    // Before each frame: hands SDL's events since the last frame to the input system (in this window's
    // screen pixels) and keeps the screen size current; what they asked of the host.
    Platform::Events PumpEvents(InputSystem& input);

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

} // namespace engine
