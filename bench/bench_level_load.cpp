// A level record loaded into the play scene and played for two seconds, as a
// play-test or an imported level is: N bricks stacked on one spot (only the
// first 2000 are placed, so the cost stops growing there), beside a door and
// a treasure. `peak_rss_MB` is the process's peak resident memory after the
// runs of that size (the sizes run smallest first, so each shows what it
// added).
#include "app/replay_runner.h"
#include "engine/core/log.h"
#include "game/levels/level_data.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace
{

game::LevelData StackedBricks(int count)
{
    game::LevelData record;
    auto add = [&record](const char* path, float x, float y) {
        game::LevelObjectData entry;
        entry.path = path;
        entry.pos = {x, y, 0.0f};
        entry.scale = {1.0f, 1.0f, 1.0f};
        record.objects.push_back(entry);
    };
    add("Items/Door", -4.32f, -2.16f);
    add("Items/Treasure", 4.32f, -2.28f);
    for (int i = 0; i < 17; ++i)
    {
        add("Bricks/Level1/Floor", -5.76f + 0.72f * static_cast<float>(i), -3.24f);
    }
    for (int i = 0; i < count; ++i)
    {
        add("Bricks/Level1/Block", 0.0f, -2.52f);
    }
    return record;
}

void BM_StackedBricks(benchmark::State& state)
{
    engine::Log::SetDefaultSinkLevel(engine::Log::Level::ERROR);
    engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
    const game::LevelData record = StackedBricks(static_cast<int>(state.range(0)));
    Replay replay;
    replay.taps = {{1, 3}, {60, 64}};
    ReplayOptions options;
    options.maxFrames = 120;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(PlayLevelRecord(record, replay, options));
    }
    engine::Log::SetSink({});
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_StackedBricks)->Arg(100)->Arg(2000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace
