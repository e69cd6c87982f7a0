#pragma once
// Runs the game's frames on a platform, one per Tick: the platform's events into the input system, the frame,
// the platform's typing started or stopped when a text field took or lost the focus, then the picture shown
// when it changed. Whoever hosts the game calls Tick:
//
//   engine::Host host(app.runtime(), platform);
//   while (host.Tick()) { platform.WaitForNextFrame(); }   // the desktop: Run() does exactly this
//   emscripten-style main loop: a callback that calls host.Tick() once and never waits
//
// Tests and the headless tools step Runtime::RunFrame themselves.
namespace engine
{

class InputSystem;
class Platform;
class RenderSystem;
class Runtime;

struct HostConfig
{
    // Stop after this many frames (0: run until closed). The smoke test uses it.
    long maxFrames = 0;
};

class Host
{
  public:
    // Feeds the runtime's InputSystem and draws through its RenderSystem into the platform's target (each added
    // if missing).
    Host(Runtime& runtime, Platform& platform, HostConfig config = {});
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    // Detaches the render system from the platform's target.
    ~Host();

    // Runs exactly one frame; false when the game is to stop (the player closed it, the game asked to quit,
    // or maxFrames have run): then no further frame runs.
    bool Tick();
    // Ticks, waiting for the platform's next frame between two, until Tick says stop.
    void Run();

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
    Runtime& runtime_;
    Platform& platform_;
    HostConfig config_;
    InputSystem& input_;
    RenderSystem& render_;
    bool stopped_ = false;
    bool textInput_ = false; // as last told to the platform
    long framesRun_ = 0;
    long framesShown_ = 0;
};

} // namespace engine
