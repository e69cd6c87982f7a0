#pragma once
// The desktop platform: the game's window (SDL2), SDL's mouse, finger and key events, sound through
// SDL2_mixer, the system clipboard, links opened by the system, HTTP over libcurl and the machine's clock.
// Frames are paced to 60 a second in real time: WaitForNextFrame sleeps until the next one is due, so an idle
// game uses almost no CPU.
#include "engine/platform/platform.h"
#include "engine/platform/sdl/window.h"

#include <chrono>
#include <memory>
#include <string>

namespace engine
{

class SdlPlatform : public Platform
{
  public:
    static constexpr int FRAMES_PER_SECOND = 60;

    explicit SdlPlatform(Window::Config window);
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform() override;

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

    std::unique_ptr<AudioBackend> OpenAudio() override;
    std::unique_ptr<Clipboard> OpenClipboard() override;
    std::unique_ptr<UrlOpener> OpenUrlOpener() override;
    std::unique_ptr<HttpClient> OpenHttpClient() override;
    std::unique_ptr<Clock> OpenClock() override;
    std::filesystem::path DataDir() override
    {
        return {};
    }

    Events PumpEvents(InputSystem& input) override;
    RenderTarget* renderTarget() override
    {
        return window_.get();
    }
    void Present() override;
    void SetTextInput(bool on) override;
    void WaitForNextFrame() override;

  private:
    using SteadyClock = std::chrono::steady_clock;

    Window::Config config_;
    std::unique_ptr<Window> window_;
    std::string error_;
    SteadyClock::time_point due_;
    bool paced_ = false;
};

} // namespace engine
