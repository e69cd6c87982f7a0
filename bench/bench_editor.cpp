// What a designer waits for in the level editor with a big level: each of
// the four is timed on its own, in a fresh editor holding 500 placed objects
// (bricks, walking and flying traps with their handles, guns).
//
//   BM_EditorLoad500      loading the level into the editor (LoadLevel, as a file opens)
//   BM_EditorUndo500      one undo of a move (the content rebuilt from the previous snapshot)
//   BM_EditorRedo500      one redo of it
//   BM_EditorAutosave500  one write of the crash copy (text, temp file, flush, rename)
//
// Each reports ms; the target on the development machine is under 20 ms each.
//
//   BM_EditorCheckLevel/N  the check of built-in level N in the editor, from the press to the answer: the
//                          editor's frames while it runs (the mean as the time; the 95th percentile, the
//                          longest, the frames and the total as counters). The target is a frame of a few ms.
//   BM_EditorCheckPlayStart  what no slice can split: making a headless play's run (and freeing it)
#include "app/play_session.h"
#include "app/solver_level_check.h"
#include "content/content.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/temp_dir.h"
#include "engine/store/clock.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/editor/level_recovery.h"
#include "game/game_statics.h"
#include "game/levels/level_data.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <memory>

namespace
{
constexpr int OBJECTS = 500;

game::LevelData BigLevel()
{
    static const char* const PATHS[] = {"Bricks/Level1/Block", "Traps/Walker", "Traps/Bat", "Traps/Gun",
                                        "Bricks/Level1/Floor"};
    game::LevelData level;
    level.background = game::LevelEditor::DEFAULT_BACKGROUND;
    for (int i = 0; i < OBJECTS; ++i)
    {
        game::LevelObjectData e;
        e.path = i == 0 ? "Items/Door" : i == 1 ? "Items/Treasure" : PATHS[i % 5];
        e.pos = {-6.12f + 0.72f * static_cast<float>(i % 18), -3.24f + 0.72f * static_cast<float>((i / 18) % 10), 0.0f};
        e.scale = {1.0f, 1.0f, 1.0f};
        e.target = {1.44f, 0.0f, 0.0f};
        level.objects.push_back(e);
    }
    return level;
}

struct EditorRun
{
    engine::TempDir dir{"quarrapin-bench-editor"};
    engine::ManualClock clock{*engine::LocalDateTime::FromFields(2026, 1, 1, 12, 0, 0)};
    engine::HeadlessPlatform platform;
    std::unique_ptr<engine::Application> app;

    EditorRun()
    {
        engine::Log::SetDefaultSinkLevel(engine::Log::Level::ERROR);
        game::ResetGameStatics();
        engine::Layers::Reset();
        engine::ApplicationConfig config;
        config.dataDir = dir.path();
        config.registerContent = content::RegisterContent;
        app = std::make_unique<engine::Application>(platform, std::move(config));
        app->services().Set<engine::Clock>(&clock);
        SolverLevelChecker::Offer(app->services());
        app->runtime().scenes().Load(game::Scenes::LEVEL_EDITOR);
        app->runtime().scenes().ApplyPending();
        Step(3);
    }
    ~EditorRun()
    {
        app.reset();
        game::ResetGameStatics();
    }
    void Step(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            app->runtime().RunFrame();
        }
    }
    game::LevelEditor& editor()
    {
        return *game::LevelEditor::instance;
    }
    // Loads the big level and moves one object, so that there is a step to undo.
    void LoadAndMove()
    {
        game::LevelEditor::LoadLevel(std::optional<game::LevelData>(BigLevel()));
        Step(3);
        for (engine::GameObject* o : app->runtime().Objects())
        {
            if (auto* c = o->GetComponent<game::LevelObjectController>(); c && c->isRemovable)
            {
                c->transform().SetPosition({0.1f, 0.2f, 0.0f});
                break;
            }
        }
        game::LevelEditor::MarkEdited();
        Step(3);
    }
};

template <class F> double TimeMs(F&& fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Report(benchmark::State& state, double ms)
{
    state.SetIterationTime(ms / 1000.0);
}

void BM_EditorLoad500(benchmark::State& state)
{
    for (auto _ : state)
    {
        EditorRun run;
        const game::LevelData level = BigLevel();
        Report(state, TimeMs([&] {
                   game::LevelEditor::LoadLevel(std::optional<game::LevelData>(level));
                   // The frame in which the new objects start and are freed from the old ones.
                   run.Step(1);
               }));
    }
}

void BM_EditorUndo500(benchmark::State& state)
{
    for (auto _ : state)
    {
        EditorRun run;
        run.LoadAndMove();
        Report(state, TimeMs([&] {
                   run.editor().Undo();
                   run.Step(1);
               }));
    }
}

void BM_EditorRedo500(benchmark::State& state)
{
    for (auto _ : state)
    {
        EditorRun run;
        run.LoadAndMove();
        run.editor().Undo();
        run.Step(2);
        Report(state, TimeMs([&] {
                   run.editor().Redo();
                   run.Step(1);
               }));
    }
}

void BM_EditorAutosave500(benchmark::State& state)
{
    for (auto _ : state)
    {
        EditorRun run;
        run.LoadAndMove();
        Report(state, TimeMs([&] {
                   run.editor().recovery().Changed(run.editor().BuildLevelData().ToJsonString(),
                                                   engine::Time::time() + 10.0);
               }));
    }
}
void BM_EditorCheckLevel(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        EditorRun run;
        game::LevelEditor::LoadLevel(game::LevelData::Create(*game::LevelList::Text(level)));
        run.Step(3);
        run.editor().Check();
        std::vector<double> times;
        while (run.editor().isChecking())
        {
            times.push_back(TimeMs([&] { run.Step(1); }));
        }
        double total = 0.0;
        for (double t : times)
        {
            total += t;
        }
        Report(state, total / static_cast<double>(std::max<size_t>(1, times.size())));
        std::sort(times.begin(), times.end());
        auto at = [&times](double q) {
            return times.empty() ? 0.0 : times[static_cast<size_t>(q * (times.size() - 1))];
        };
        state.counters["p95_ms"] = at(0.95);
        state.counters["longest_ms"] = at(1.0);
        state.counters["frames"] = static_cast<double>(times.size());
        state.counters["total_s"] = total / 1000.0;
    }
}
void BM_EditorCheckPlayStart(benchmark::State& state)
{
    EditorRun run;
    for (auto _ : state)
    {
        double ms = TimeMs([] { PlaySession session([] { game::LevelManager::PlayLevel(6); }, Replay{{{0, 4}}}, {}); });
        Report(state, ms);
    }
}
} // namespace

BENCHMARK(BM_EditorCheckPlayStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_EditorCheckLevel)->Arg(1)->Arg(6)->Arg(18)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EditorLoad500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EditorUndo500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EditorRedo500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EditorAutosave500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
