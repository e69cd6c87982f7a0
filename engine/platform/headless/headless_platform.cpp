/*
 * Each Open call makes a new object owned by the caller, and the platform keeps no pointer to it,
 * so a test that wants to look at recorded links or clipboard text must hold on to what it got.
 */
#include "engine/platform/headless/headless_platform.h"

#include "engine/net/curl/curl_http_client.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "engine/platform/headless/headless_clipboard.h"
#include "engine/platform/headless/headless_url_opener.h"
#include "engine/render/render_target.h"
#include "engine/store/clock.h"

namespace engine
{

std::unique_ptr<AudioBackend> HeadlessPlatform::OpenAudio()
{
    return std::make_unique<HeadlessAudioBackend>();
}

std::unique_ptr<Clipboard> HeadlessPlatform::OpenClipboard()
{
    return std::make_unique<HeadlessClipboard>();
}

std::unique_ptr<UrlOpener> HeadlessPlatform::OpenUrlOpener()
{
    return std::make_unique<HeadlessUrlOpener>();
}

std::unique_ptr<HttpClient> HeadlessPlatform::OpenHttpClient()
{
    return std::make_unique<CurlHttpClient>();
}

std::unique_ptr<Clock> HeadlessPlatform::OpenClock()
{
    return std::make_unique<SystemClock>();
}

Platform::Events HeadlessPlatform::PumpEvents(InputSystem&)
{
    // Default Events mean open, visible and no redraw, so a Host runs on until maxFrames or a quit
    // request.
    return {};
}

void HeadlessPlatform::Present()
{
    if (target_)
    {
        target_->Present();
    }
}

} // namespace engine
