// The main menu's frames while it fetches its promotional banner from a real
// server on 127.0.0.1, through the desktop's HTTP client with its limits:
//
//   BM_MenuFrameWhileTheServiceStalls      one frame while the service holds its reply
//   BM_MenuLongestFrameRefusing50MB        the longest frame of a fetch whose reply is 50 MB (refused at the cap)
//   BM_MenuLongestFrameShowingBanner/W/H   the longest frame of a fetch that shows a W × H picture (the frame
//                                          that decodes it)
//
// The last two report the longest frame of each fetch as their time; the
// aim is a few milliseconds, so the menu never stutters while it waits.
#include "content/content.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/temp_dir.h"
#include "engine/render/image.h"
#include "engine/store/clock.h"
#include "engine/store/key_value_store.h"
#include "game/game_statics.h"
#include "game/levels/scenes.h"
#include "game/state/strings.h"
#include "game/ui/banner_dialog.h"
#include "game/ui/main_menu.h"
#include "tests/support/local_http_server.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{
using testing_support::LocalHttpServer;

// A banner-like picture: soft gradients, which compress as pictures do.
std::string BannerPng(int width, int height)
{
    engine::Image image(width, height);
    for (int y = 0; y < image.height; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            image.At(x, y) = engine::Image::Pack(x * 255 / image.width, y * 255 / image.height, (x + y) % 256);
        }
    }
    engine::TempDir dir{"quarrapin-bench-menu"};
    const auto file = dir.path() / "banner.png";
    engine::SavePng(image, file);
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The banner service: /good/... names a picture, /huge/... answers 50 MB, /held/... holds its reply.
struct Service
{
    Service(int pictureWidth, int pictureHeight) : png(BannerPng(pictureWidth, pictureHeight))
    {
        httplib::Server& s = local.server();
        s.Get("/good/orvelservices", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"result":"SUCCESS","error":0,"url_store":"https://store.example","content":")" +
                              local.Url("/banner.png") + R"("})",
                          "application/json");
        });
        s.Get("/banner.png",
              [this](const httplib::Request&, httplib::Response& r) { r.set_content(png, "image/png"); });
        s.Get("/huge/orvelservices", [](const httplib::Request&, httplib::Response& r) {
            LocalHttpServer::Stream(r, 50u * 1024 * 1024, "application/json");
        });
        s.Get("/held/orvelservices", [this](const httplib::Request&, httplib::Response& r) {
            local.Stall();
            r.set_content("{}", "application/json");
        });
        local.Start();
    }
    std::string png;
    LocalHttpServer local;
};

// A menu run whose every visit asks `base` for a banner.
struct MenuRun
{
    engine::TempDir dir{"quarrapin-bench-menu"};
    engine::ManualClock clock{*engine::LocalDateTime::FromFields(2026, 1, 1, 12, 0, 0)};
    engine::HeadlessPlatform platform;
    std::unique_ptr<engine::Application> app;

    explicit MenuRun(const std::string& base)
    {
        engine::Log::SetDefaultSinkLevel(engine::Log::Level::ERROR);
        game::ResetGameStatics();
        engine::Layers::Reset();
        game::MainMenu::bannerBaseUrl = base;
        game::MainMenu::bannerChance = 100;
        engine::ApplicationConfig config;
        config.dataDir = dir.path();
        config.registerContent = content::RegisterContent;
        app = std::make_unique<engine::Application>(platform, std::move(config));
        app->services().Set<engine::Clock>(&clock);
        app->store().SetInt(game::Strings::SHOW_MENU_TUTORIAL, 1);
        app->runtime().scenes().Load(game::Scenes::MAIN_MENU);
        app->runtime().scenes().ApplyPending();
    }
    ~MenuRun()
    {
        app.reset();
        game::ResetGameStatics();
    }
    double FrameMs()
    {
        const auto t0 = std::chrono::steady_clock::now();
        app->runtime().RunFrame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // Frames until the banner routine ends; the longest of them in ms.
    double LongestFrameOfTheFetch(long& frames)
    {
        double longest = 0.0;
        frames = 0;
        while (game::MainMenu::instance && game::MainMenu::instance->IsBannerLoading() && frames < 10'000'000)
        {
            longest = std::max(longest, FrameMs());
            ++frames;
        }
        return longest;
    }
};

void BM_MenuFrameWhileTheServiceStalls(benchmark::State& state)
{
    Service service(600, 200);
    MenuRun run(service.local.Url("/held/"));
    while (!service.local.stalled())
    {
        run.FrameMs();
    }
    for (auto _ : state)
    {
        run.app->runtime().RunFrame();
    }
    service.local.Release();
}

void LongestFrame(benchmark::State& state, const std::string& path, int pictureWidth, int pictureHeight, bool shows)
{
    Service service(pictureWidth, pictureHeight);
    long frames = 0;
    for (auto _ : state)
    {
        MenuRun run(service.local.Url(path));
        double longest = run.LongestFrameOfTheFetch(frames);
        bool shown = run.app && game::MainMenu::instance && game::MainMenu::instance->banner->isOpen();
        if (shown != shows)
        {
            state.SkipWithError("the banner did not end as expected");
            return;
        }
        state.SetIterationTime(longest / 1000.0);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["png_kB"] = static_cast<double>(service.png.size()) / 1024.0;
}

void BM_MenuLongestFrameRefusing50MB(benchmark::State& state)
{
    LongestFrame(state, "/huge/", 600, 200, false);
}

void BM_MenuLongestFrameShowingBanner(benchmark::State& state)
{
    LongestFrame(state, "/good/", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
}

} // namespace

BENCHMARK(BM_MenuFrameWhileTheServiceStalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuLongestFrameRefusing50MB)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
// A banner as the menu shows it on a phone, on a large tablet, and the largest picture it takes.
BENCHMARK(BM_MenuLongestFrameShowingBanner)
    ->Args({800, 420})
    ->Args({1600, 840})
    ->Args({2048, 2048})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
