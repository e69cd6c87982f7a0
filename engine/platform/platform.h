#pragma once
// What a platform provides to one run of the game. A host makes one (SdlPlatform on a desktop, HeadlessPlatform
// for the tools and tests, a web platform in a browser page), hands it to the Application, which asks it for
// the services once at start, and then runs frames through Host::Tick. No engine module picks a backend itself.
//
// Services, asked once when the application starts (the run owns what they return):
//   audio, clipboard, URL opener, HTTP client, clock, and the per-user data dir.
// Frames, asked by Host::Tick once a frame:
//   PumpEvents (the input feed: the events since the last frame into the input system), renderTarget (where
//   the frame is drawn), Present (show it), SetTextInput (typing on or off as a text field takes or loses the
//   focus) and WaitForNextFrame (the pacing between two Ticks).
#include <filesystem>
#include <memory>

namespace engine
{

class AudioBackend;
class Clipboard;
class Clock;
class HttpClient;
class InputSystem;
class RenderTarget;
class UrlOpener;

class Platform
{
  public:
    // What the events of one frame asked of the host.
    struct Events
    {
        // The player closed the game (the window, the page): no further frame runs.
        bool closed = false;
        // Frames are seen now (the window is shown and not minimised); a hidden game is not drawn.
        bool visible = true;
        // The picture was lost (resized, exposed): the next frame is drawn in full.
        bool redraw = false;
    };

    virtual ~Platform() = default;

    virtual std::unique_ptr<AudioBackend> OpenAudio() = 0;
    virtual std::unique_ptr<Clipboard> OpenClipboard() = 0;
    virtual std::unique_ptr<UrlOpener> OpenUrlOpener() = 0;
    virtual std::unique_ptr<HttpClient> OpenHttpClient() = 0;
    virtual std::unique_ptr<Clock> OpenClock() = 0;
    // Where the player's data lives when neither --data-dir nor QUARRAPIN_DATA_DIR says; empty: the desktop's
    // default ($XDG_DATA_HOME/quarrapin).
    virtual std::filesystem::path DataDir() = 0;

    // Before each frame: hands the events that came since the last frame to the input system and keeps the
    // screen size current.
    virtual Events PumpEvents(InputSystem& input) = 0;
    // Where frames are drawn; null: they are not drawn.
    virtual RenderTarget* renderTarget() = 0;
    // After a frame that changed the picture: shows it.
    virtual void Present() = 0;
    // After a frame in which a text field took the keyboard focus (on) or lost it (off): starts or stops the
    // platform's typing. On a phone, or a browser on one, that shows or hides the on-screen keyboard. Typing is
    // off until the first call; the host calls it only when the state changes.
    virtual void SetTextInput(bool on) = 0;
    // Between two Ticks of a host loop: returns when the next frame is due. The desktop sleeps; a browser's
    // frame callback is already paced by the page and never waits.
    virtual void WaitForNextFrame() = 0;
};

} // namespace engine
