#pragma once
// The platform of the command-line tools and the tests: no window and no device. Sound is the silent recording
// backend, the clipboard is kept in memory, links are recorded and not opened, HTTP is real (libcurl), the clock
// is the machine's. Frames go into an offscreen target when one is given (screenshots), else nowhere; input
// comes from feeds on the input system (ScriptedInput), so there are no events to pump; nothing waits between
// frames.
#include "engine/platform/platform.h"

namespace engine
{

class HeadlessPlatform : public Platform
{
  public:
    // `target`: where frames are drawn (not owned; null: not drawn).
    explicit HeadlessPlatform(RenderTarget* target = nullptr) : target_(target)
    {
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
        return target_;
    }
    void Present() override;
    // Kept, not acted on: there is no keyboard to show.
    void SetTextInput(bool on) override
    {
        textInput_ = on;
    }
    // Whether typing is on, as the host last said (tests and tools look).
    bool textInput() const
    {
        return textInput_;
    }
    void WaitForNextFrame() override
    {
    }

  private:
    RenderTarget* target_;
    bool textInput_ = false;
};

} // namespace engine
