#include "engine/platform/sdl/sdl_host.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace engine
{

SdlHost::SdlHost(SdlHostConfig config) : config_(std::move(config))
{
}

SdlHost::~SdlHost() = default;

bool SdlHost::Open()
{
    error_.clear();
    window_ = Window::Open(config_.window, error_);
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

void SdlHost::Run(Runtime& runtime)
{
    if (!window_)
    {
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::nanoseconds(1'000'000'000 / FRAMES_PER_SECOND);
    InputSystem& input = InputSystem::Of(runtime);
    RenderSystem& render = runtime.GetOrAddSystem<RenderSystem>();
    render.SetTarget(window_.get());

    bool quit = false;
    auto due = Clock::now();
    while (!quit)
    {
        SdlScreenView view{window_->windowWidth(), window_->windowHeight(), window_->pixelWidth(),
                           window_->pixelHeight()};
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            if (event.type == SDL_QUIT)
            {
                quit = true;
            }
            if (event.type == SDL_WINDOWEVENT)
            {
                view = {window_->windowWidth(), window_->windowHeight(), window_->pixelWidth(), window_->pixelHeight()};
                // Resized, exposed or shown again: the window's pixels must be drawn afresh.
                render.Invalidate();
            }
            FeedSdlEvent(event, input, view);
            if (config_.onSdlEvent)
            {
                config_.onSdlEvent(event);
            }
        }
        if (quit)
        {
            break;
        }
        // The pointer converts with the window's current size even while
        // frames are not being drawn.
        Screen::Set(window_->pixelWidth(), window_->pixelHeight(), window_->pixelsPerPoint());
        bool visible = window_->visible();
        render.SetEnabled(visible);
        runtime.RunFrame();
        ++framesRun_;
        // A frame that changed nothing is not shown again.
        if (visible && render.lastFrameChanged())
        {
            window_->Present();
            ++framesShown_;
        }
        if (runtime.quitRequested() || (config_.maxFrames > 0 && framesRun_ >= config_.maxFrames))
        {
            break;
        }
        // Real-time pacing: sleep until the next frame is due; after a long
        // stall start afresh rather than rushing to catch up.
        due += period;
        auto now = Clock::now();
        if (due < now - 4 * period)
        {
            due = now;
        }
        else if (due > now)
        {
            std::this_thread::sleep_until(due);
        }
    }
    render.SetTarget(nullptr);
}

} // namespace engine
