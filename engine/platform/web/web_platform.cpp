/*
 * Joins the shared SDL parts and the browser's own services into one platform. Open has to succeed
 * first: it makes window_, to which PumpEvents and Present pass their calls. The Open... factories
 * below do not use the window, and each gives its caller ownership of what it returns. AfterFrame
 * hands over to WebStorage once a frame is done.
 */
#include "engine/platform/web/web_platform.h"

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/net/url_opener.h"
#include "engine/platform/sdl/sdl_clipboard.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/web/fetch_http_client.h"
#include "engine/platform/web/web_audio.h"
#include "engine/platform/web/web_storage.h"
#include "engine/platform/web/web_url_opener.h"
#include "engine/store/clock.h"

#include <emscripten/html5.h>

#include <cmath>

namespace engine
{

WebPlatform::WebPlatform() = default;

WebPlatform::~WebPlatform() = default;

bool WebPlatform::Open()
{
    // The window takes the canvas's size in CSS pixels; WebGL where the browser has it, else
    // Window draws in software.
    Window::Config config;
    double width = 0.0, height = 0.0;
    // A canvas not found or not laid out yet (under 1 pixel either way) leaves the Config's own
    // default size; otherwise the size is rounded, 799.6 becoming 800.
    if (emscripten_get_element_css_size("#canvas", &width, &height) == EMSCRIPTEN_RESULT_SUCCESS && width >= 1.0 &&
        height >= 1.0)
    {
        config.width = static_cast<int>(std::lround(width));
        config.height = static_cast<int>(std::lround(height));
    }
    config.accelerated = true;
    // Cleared so that a second try does not show the first one's error.
    error_.clear();
    window_ = Window::Open(config, error_);
    if (!window_)
    {
        return false;
    }
    Log::Info("Canvas " + std::to_string(window_->pixelWidth()) + "x" + std::to_string(window_->pixelHeight()) +
              ", renderer " + window_->driverName());
    // Missing storage is only a warning: the game still runs, and Open returns true.
    if (std::string problem = WebStorage::Problem(); !problem.empty())
    {
        Log::Warning("Storage: this browser keeps no progress between visits (" + problem + ")");
    }
    return true;
}

std::unique_ptr<AudioBackend> WebPlatform::OpenAudio()
{
    return OpenWebAudio();
}

std::unique_ptr<Clipboard> WebPlatform::OpenClipboard()
{
    return std::make_unique<SdlClipboard>();
}

std::unique_ptr<UrlOpener> WebPlatform::OpenUrlOpener()
{
    return std::make_unique<WebUrlOpener>();
}

std::unique_ptr<HttpClient> WebPlatform::OpenHttpClient()
{
    return std::make_unique<FetchHttpClient>();
}

std::unique_ptr<Clock> WebPlatform::OpenClock()
{
    return std::make_unique<SystemClock>();
}

std::filesystem::path WebPlatform::DataDir()
{
    return WebStorage::DATA_DIR;
}

Platform::Events WebPlatform::PumpEvents(InputSystem& input)
{
    // Without a window the caller is told it was closed, so a loop that ends on that flag does not
    // run on with nothing to show.
    if (!window_)
    {
        Events events;
        events.closed = true;
        return events;
    }
    return window_->PumpEvents(input);
}

void WebPlatform::Present()
{
    if (window_)
    {
        window_->Present();
    }
}

void WebPlatform::SetTextInput(bool on)
{
    SetSdlTextInput(on);
}

void WebPlatform::AfterFrame()
{
    WebStorage::AfterFrame();
}

} // namespace engine
