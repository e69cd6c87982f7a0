/*
 * Supplies the window, the services and the frame timing of a desktop run. Until Open succeeds,
 * PumpEvents reports the window closed and Present does nothing. PumpEvents starts the schedule
 * kept in due_ and WaitForNextFrame moves it on by one period per call, so the first PumpEvents
 * has to come before the first wait.
 */
#include "engine/platform/sdl/sdl_platform.h"

#include "engine/core/log.h"
#include "engine/net/curl/curl_http_client.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_clipboard.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/sdl/sdl_url_opener.h"
#include "engine/store/clock.h"

#include <thread>

namespace engine
{

SdlPlatform::SdlPlatform(Window::Config window) : config_(std::move(window))
{
}

SdlPlatform::~SdlPlatform() = default;

bool SdlPlatform::Open()
{
    error_.clear();
    window_ = Window::Open(config_, error_);
    if (!window_)
    {
        if (error_.empty())
        {
            error_ = "the window could not be opened";
        }
        return false;
    }
    Log::Info("Window " + std::to_string(window_->pixelWidth()) + "x" + std::to_string(window_->pixelHeight()) +
              ", renderer " + window_->driverName());
    return true;
}

std::unique_ptr<AudioBackend> SdlPlatform::OpenAudio()
{
    return OpenSdlAudio();
}

std::unique_ptr<Clipboard> SdlPlatform::OpenClipboard()
{
    return std::make_unique<SdlClipboard>();
}

std::unique_ptr<UrlOpener> SdlPlatform::OpenUrlOpener()
{
    return std::make_unique<SdlUrlOpener>();
}

std::unique_ptr<HttpClient> SdlPlatform::OpenHttpClient()
{
    return std::make_unique<CurlHttpClient>();
}

std::unique_ptr<Clock> SdlPlatform::OpenClock()
{
    return std::make_unique<SystemClock>();
}

Platform::Events SdlPlatform::PumpEvents(InputSystem& input)
{
    if (!window_)
    {
        Events events;
        events.closed = true;
        return events;
    }
    if (!paced_)
    {
        // The first frame starts the real-time schedule.
        paced_ = true;
        due_ = SteadyClock::now();
    }
    return window_->PumpEvents(input);
}

void SdlPlatform::Present()
{
    if (window_)
    {
        window_->Present();
    }
}

void SdlPlatform::SetTextInput(bool on)
{
    SetSdlTextInput(on);
}

void SdlPlatform::WaitForNextFrame()
{
    // Sleep until the next frame is due; after a long stall start afresh rather than rushing to catch up.
    const auto period = std::chrono::nanoseconds(1'000'000'000 / FRAMES_PER_SECOND);
    const auto now = SteadyClock::now();
    // Adding to the old due time, not to now, keeps small delays from accumulating. A period is
    // about 16.7 ms: called 50 ms after the old due time, it returns at once and later frames
    // catch up; at 100 ms the lag exceeds four periods and the schedule restarts from now.
    due_ += period;
    if (due_ < now - 4 * period)
    {
        due_ = now;
    }
    else if (due_ > now)
    {
        std::this_thread::sleep_until(due_);
    }
}

} // namespace engine
