#pragma once
// The desktop's loop: opens the window, then runs the runtime's frames at 60
// per second in real time. Each iteration hands the pending SDL events to
// the run's input system (and to `onSdlEvent`, if set), runs one frame,
// shows it and sleeps until the next frame is due, so an idle game uses
// almost no CPU. It stops on a window close or when the game asks to quit.
#include "engine/platform/sdl/window.h"

#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace engine
{

class Runtime;

struct SdlHostConfig
{
    Window::Config window;
    // Stop after this many frames (0: run until closed). The smoke test uses it.
    long maxFrames = 0;
    // Every SDL event, after the input system has had it and before the
    // frame runs (for anything else that listens to the platform).
    std::function<void(const SDL_Event&)> onSdlEvent;
};

class SdlHost
{
  public:
    static constexpr int FRAMES_PER_SECOND = 60;

    explicit SdlHost(SdlHostConfig config);
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;
    ~SdlHost();

    // Opens the window; false when there is no display (error() says why).
    bool Open();
    const std::string& error() const
    {
        return error_;
    }
    Window* window() const
    {
        return window_.get();
    }

    // Runs frames until the window closes, the runtime requests quit or
    // maxFrames have run. Feeds the runtime's InputSystem and draws through
    // its RenderSystem (each added if missing); detaches the render system
    // from the window before returning.
    void Run(Runtime& runtime);

    long framesRun() const
    {
        return framesRun_;
    }
    // Frames that changed the picture and were shown (a still screen shows once).
    long framesShown() const
    {
        return framesShown_;
    }

  private:
    SdlHostConfig config_;
    std::unique_ptr<Window> window_;
    std::string error_;
    long framesRun_ = 0;
    long framesShown_ = 0;
};

} // namespace engine
