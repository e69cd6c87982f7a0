// The map of levels on the software target at 1280 × 720, as a player meets
// it: progress through level 44 with stars on every level played.
//
// BM_MapFirstFrame builds the map scene and draws its first frame: the
// scene's objects, every behaviour's start (doors, 90 small chests reading
// their stars from the store), the frame's steps and the drawing. Cold: the
// first visit of a run, whose frame decodes the pictures from their PNGs;
// warm: a later visit of the same run, with the pictures loaded and drawn
// at their sizes before.
//
// BM_MapGlideFrame is one frame of the slow glide of the unlock sequence
// (a quarter of the map a second) across all four pages, drawn; the content
// moves every frame. BM_MapStillFrame is a frame with nothing moving.
//
//   bench_map --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "content/content.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/headless/offscreen_target.h"
#include "engine/platform/temp_dir.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_library.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/scroll_view.h"
#include "game/game_statics.h"
#include "game/state/strings.h"
#include "game/ui/map_selector.h"
#include "game/ui/scroll_controller.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <string>

namespace
{

// One run of the game with the map's progress stored, drawing to the software target.
struct MapRun
{
    engine::OffscreenTarget target{1280, 720};
    engine::TempDir dir{"quarrapin-bench-map"};
    engine::HeadlessPlatform platform;
    std::unique_ptr<engine::Application> app;
    engine::RenderSystem* render = nullptr;

    explicit MapRun(int canPlayLevel, int page)
    {
        engine::Log::SetDefaultSinkLevel(engine::Log::Level::ERROR);
        game::ResetGameStatics();
        engine::ApplicationConfig config;
        config.dataDir = dir.path();
        config.registerContent = content::RegisterContent;
        app = std::make_unique<engine::Application>(platform, std::move(config));
        engine::KeyValueStore& store = app->store();
        store.SetInt(game::Strings::CURRENT_LEVEL, canPlayLevel);
        store.SetInt(game::Strings::MAP_POSITION, page);
        for (int level = 1; level < canPlayLevel && level <= 90; ++level)
        {
            store.SetInt(game::Strings::STARS_LEVEL + std::to_string(level), 1 + level % 3);
        }
        render = &app->runtime().GetOrAddSystem<engine::RenderSystem>();
        render->SetTarget(&target);
    }
    ~MapRun()
    {
        render->SetTarget(nullptr);
        app.reset();
        game::ResetGameStatics();
    }
    engine::Runtime& rt()
    {
        return app->runtime();
    }
    void Open()
    {
        rt().scenes().Load("MapSelector");
        rt().scenes().ApplyPending();
    }
    void Frame()
    {
        rt().RunFrame();
        target.Present();
    }
    game::ScrollController& scroll()
    {
        return *game::MapSelector::instance->scrollController.get();
    }
};

void BM_MapFirstFrame(benchmark::State& state)
{
    const bool cold = state.range(0) == 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            MapRun run(45, 1);
            if (cold)
            {
                engine::SpriteLibrary::Reset();
            }
            else
            {
                // An earlier visit of this run loaded the pictures and drew them at their sizes.
                run.Open();
                run.Frame();
            }
            state.ResumeTiming();
            run.Open();
            run.Frame();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapFirstFrame)->Arg(1)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond);

void BM_MapGlideFrame(benchmark::State& state)
{
    MapRun run(91, 0);
    run.Open();
    run.Frame();
    long glides = 0;
    for (auto _ : state)
    {
        if (!run.scroll().isScrolling)
        {
            // The whole map again, bottom to top.
            state.PauseTiming();
            run.scroll().scrollRect->SetVerticalNormalizedPosition(0.0f);
            run.scroll().ScrollTo(nullptr);
            ++glides;
            state.ResumeTiming();
        }
        run.Frame();
    }
    state.counters["glides"] = static_cast<double>(glides);
}
BENCHMARK(BM_MapGlideFrame)->Unit(benchmark::kMillisecond);

void BM_MapStillFrame(benchmark::State& state)
{
    MapRun run(45, 1);
    run.Open();
    for (int i = 0; i < 120; ++i)
    {
        run.Frame();
    }
    for (auto _ : state)
    {
        run.Frame();
    }
}
BENCHMARK(BM_MapStillFrame)->Unit(benchmark::kMillisecond);

} // namespace
