#pragma once
// The web page's platform. The browser gives SDL what a desktop does (the page's canvas as the window, touches
// as fingers with every finger of a multi-touch, keys, the clipboard), so those are the desktop's SDL parts;
// the browser's own ways serve the rest: sound that starts on the first touch, HTTP through fetch(), links in
// a new tab or the mail program, the player's data in IndexedDB. The browser paces the frames (its
// animation-frame callback runs one Tick each), so nothing here waits.
//
// The canvas fills the page (index.html's CSS); SDL follows its size and the screen's pixel density, and the
// game letterboxes its picture inside as on any screen.
#include "engine/platform/platform.h"
#include "engine/platform/sdl/window.h"

#include <memory>
#include <string>

namespace engine
{

class WebPlatform : public Platform
{
  public:
    WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;
    ~WebPlatform() override;

    // Opens the canvas as the game's window; false when the browser gave none (error() says why).
    bool Open();
    const std::string& error() const
    {
        return error_;
    }

    std::unique_ptr<AudioBackend> OpenAudio() override;
    std::unique_ptr<Clipboard> OpenClipboard() override;
    std::unique_ptr<UrlOpener> OpenUrlOpener() override;
    std::unique_ptr<HttpClient> OpenHttpClient() override;
    std::unique_ptr<Clock> OpenClock() override;
    std::filesystem::path DataDir() override;

    Events PumpEvents(InputSystem& input) override;
    RenderTarget* renderTarget() override
    {
        return window_.get();
    }
    void Present() override;
    void SetTextInput(bool on) override;
    void WaitForNextFrame() override
    {
    }

    // After each Tick: writes the player's data back to the browser when the frame changed it.
    void AfterFrame();

  private:
    std::unique_ptr<Window> window_;
    std::string error_;
};

} // namespace engine
