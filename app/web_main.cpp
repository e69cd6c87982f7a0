// The game's web page: the WebAssembly build's entry point. Opens the canvas, starts the run on the web
// platform with the main menu, and hands the frames to the browser: its animation-frame callback runs one
// Tick each. In step mode (the page opened with ?step) the browser test runs the frames instead (page_probe).
#include "app/page_probe.h"
#include "content/content.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/host.h"
#include "engine/platform/web/web_platform.h"
#include "engine/services/local_advertising_view.h"
#include "game/levels/scenes.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>

namespace
{
struct Page
{
    engine::WebPlatform platform;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::Host> host;
    bool running = true;
};

// Lives as long as the page: the browser calls back into it after main returns.
Page* page = nullptr;

void RunFrame()
{
    if (!page->running)
    {
        return;
    }
    const double start = emscripten_get_now();
    const long shownBefore = page->host->framesShown();
    page->running = page->host->Tick();
    page->platform.AfterFrame();
    page_probe::RecordFrame(emscripten_get_now() - start, page->host->framesShown() > shownBefore);
    if (!page->running)
    {
        emscripten_cancel_main_loop();
    }
}

// clang-format off
EM_JS(int, quarrapin_step_mode, (), {
    return new URLSearchParams(window.location.search).has("step") ? 1 : 0;
});
// clang-format on
} // namespace

int main()
{
    page = new Page();
    if (!page->platform.Open())
    {
        std::fprintf(stderr, "quarrapin: the page gave no canvas to draw on (%s)\n", page->platform.error().c_str());
        return 1;
    }
    engine::ApplicationConfig config;
    config.registerContent = content::RegisterContent;
    page->app = std::make_unique<engine::Application>(page->platform, config);
    engine::Runtime& runtime = page->app->runtime();
    engine::LocalAdvertisingView::Install(runtime);
    runtime.scenes().Load(game::Scenes::MAIN_MENU);
    runtime.scenes().ApplyPending();
    page->host = std::make_unique<engine::Host>(runtime, page->platform);
    if (quarrapin_step_mode())
    {
        page_probe::SetFrameRunner(RunFrame);
        engine::Log::Info("Step mode: frames run when the page's test asks");
    }
    else
    {
        // 0 frames a second: the browser's own pace (its animation frames); main returns and the page lives on.
        emscripten_set_main_loop(RunFrame, 0, 0);
    }
    return 0;
}
