// How fast the game plays headless, level by level, next to bare Box2D holding the same bodies.
//
// BM_Level/N plays built-in level N with its shipped replay, as `quarrapin verify` does (a fresh run, fresh
// progress), and times the play: every frame (behaviours, the physics layer and Box2D, animators) from the one
// after the level is built to the one where the outcome is decided (the character reaches the treasure).
// Booting, building the level and the result (the treasure's animation, saving the stars) are not timed.
// Physics steps once a frame, so the play is as many physics steps as frames.
//
// The same play, recorded once beforehand (bench/support/world_recorder.h), is then played back in a bare
// Box2D world (bench/support/bare_world.h): every body of the level's world, the character, bullets and walkers
// included, made, enabled, placed and driven as in the play, stepped as often, timed alike. The recording
// checks after every step that both worlds hold the same bodies by type and the same fixtures; a play that
// differs from its recording stops the benchmark. Counters:
//   frame_us          one frame of the play
//   bare_step_us      one step of the bare world, with the commands that move its bodies as the level's moved
//   frame_vs_step     one frame over one bare step: what the game costs beyond Box2D's own simulation
//   game_s_per_s      game seconds played per wall-clock second; bare_game_s_per_s the same for the bare world
//   frames            frames timed per play (= bare steps)
//   static, kinematic, dynamic   enabled bodies of each type, on average over the play
//   dynamic_places    dynamic bodies placed again in the bare world, per play (a bullet fired anew, drift)
//
// BM_CrowdedLevel/KIND/N is level 20 with N objects added below it, out of the play's way: static bricks
// (KIND 0), kinematic saws flying up and down (1), or a mix (2) of bricks, spikes, saws, bats and walkers, one
// in five of each, the walkers walking on the bricks. Same counters; N = 0 is the level as shipped, so the
// cost of an added object is (frame_us(N) - frame_us(0)) / N.
//
// The timed parts are the functions PlayUntilDecided and StepBare, so that an instruction count
// (valgrind --tool=callgrind, inclusive cost of each) gives the same ratio free of the machine's noise.
//
// BM_VerifyAllLevels is a whole `verify`: every built-in level booted and played to its outcome.
#include "app/play_session.h"
#include "app/replay_runner.h"
#include "bench/support/bare_world.h"
#include "bench/support/world_recorder.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_data.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Two minutes of game time, as verify allows.
constexpr long MAX_FRAMES = 120 * 60;
// The level the crowds are added to, and where they stand: below its floor, out of the character's way.
constexpr int CROWDED_LEVEL = 20;
constexpr float CROWD_TOP = -9.0f;
constexpr float BRICK = 0.72f;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

struct Quiet
{
    Quiet()
    {
        engine::Log::SetDefaultSinkLevel(engine::Log::Level::ERROR);
    }
};

// The character has reached the treasure or died: what follows is the result.
bool Decided()
{
    return game::GameManager::instance && game::GameManager::GetState() == game::GameManager::State::GAMEOVER;
}

// The play stops at the frame its outcome is decided: what follows is the result.
ReplayOptions UntilDecided()
{
    ReplayOptions options;
    options.maxFrames = MAX_FRAMES;
    options.afterFrame = [](engine::Application&, long) { return !Decided(); };
    return options;
}

// The timed play: every frame until the outcome is decided.
[[gnu::noinline]] void PlayUntilDecided(PlaySession& play)
{
    play.Step(MAX_FRAMES);
}

// The timed bare world: every step of the recording.
[[gnu::noinline]] void StepBare(bench::BareWorld& world, size_t steps)
{
    for (size_t i = 0; i < steps; ++i)
    {
        world.Step(i);
    }
}

// The play once, recorded for the bare world; an error text when it cannot be.
std::string Record(const std::function<void()>& start, const Replay& replay, bench::BareRecording& out, long& frames)
{
    PlaySession probe(start, replay, UntilDecided());
    if (probe.done())
    {
        return "the level does not load";
    }
    // The first frame builds the level (the level manager's start step): boot, not play.
    probe.Step(1);
    engine::Runtime& rt = *probe.runtime();
    auto& recorder = rt.AddSystem<bench::WorldRecorder>(engine::PhysicsWorld::Of(rt));
    // Not through PlayUntilDecided, which counts only the timed plays.
    probe.Step(MAX_FRAMES);
    if (!recorder.mismatch().empty())
    {
        return "the bare world does not hold the level's bodies: " + recorder.mismatch();
    }
    out = recorder.recording();
    frames = probe.frames() - 1;
    // Played on to its end, the replay wins the level.
    PlaySession whole(start, replay, ReplayOptions{});
    whole.Step(MAX_FRAMES);
    return whole.outcome().result == ReplayOutcome::Result::WON ? "" : "the replay does not win";
}

void PlayBesideBareWorld(benchmark::State& state, const std::function<void()>& start, const Replay& replay)
{
    static Quiet quiet;
    bench::BareRecording recording;
    long recordedFrames = 0;
    if (std::string error = Record(start, replay, recording, recordedFrames); !error.empty())
    {
        state.SkipWithError(error.c_str());
        return;
    }
    Clock::duration played{}, bare{};
    long frames = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto run = std::make_unique<PlaySession>(start, replay, UntilDecided());
        run->Step(1);
        state.ResumeTiming();

        auto t0 = Clock::now();
        PlayUntilDecided(*run);
        auto t1 = Clock::now();

        state.PauseTiming();
        if (run->frames() - 1 != recordedFrames)
        {
            state.SkipWithError("the play differs from its recording");
            return;
        }
        run.reset();
        bench::BareWorld world(recording);
        state.ResumeTiming();

        auto t2 = Clock::now();
        StepBare(world, recording.steps.size());
        auto t3 = Clock::now();
        played += t1 - t0;
        bare += t3 - t2;
        frames += recordedFrames;
    }
    double n = static_cast<double>(state.iterations());
    double frameUs = Seconds(played) * 1e6 / static_cast<double>(frames);
    double stepUs = Seconds(bare) * 1e6 / static_cast<double>(frames);
    state.counters["frames"] = static_cast<double>(frames) / n;
    state.counters["frame_us"] = frameUs;
    state.counters["bare_step_us"] = stepUs;
    state.counters["frame_vs_step"] = frameUs / stepUs;
    state.counters["game_s_per_s"] = 1e6 / 60.0 / frameUs;
    state.counters["bare_game_s_per_s"] = 1e6 / 60.0 / stepUs;
    bench::BodyCounts sum;
    for (const bench::BodyCounts& c : recording.counts)
    {
        sum.statics += c.statics;
        sum.kinematics += c.kinematics;
        sum.dynamics += c.dynamics;
    }
    double steps = static_cast<double>(std::max<size_t>(recording.counts.size(), 1));
    state.counters["static"] = sum.statics / steps;
    state.counters["kinematic"] = sum.kinematics / steps;
    state.counters["dynamic"] = sum.dynamics / steps;
    state.counters["dynamic_places"] = static_cast<double>(recording.dynamicPlacements);
}

void BM_Level(benchmark::State& state)
{
    int level = static_cast<int>(state.range(0));
    std::optional<Replay> replay = ShippedReplay(level);
    if (!replay)
    {
        state.SkipWithError("no shipped replay");
        return;
    }
    PlayBesideBareWorld(
        state, [level] { game::LevelManager::PlayLevel(level); }, *replay);
}

void LevelArguments(benchmark::internal::Benchmark* b)
{
    // The built-in list, as shipped (levels/LevelList.json).
    int count = static_cast<int>(game::LevelList::levels().size());
    for (int level = 1; level <= count; ++level)
    {
        b->Arg(level);
    }
}
BENCHMARK(BM_Level)->Apply(LevelArguments)->Unit(benchmark::kMillisecond);

enum Crowd
{
    BRICKS,
    SAWS,
    MIXED
};

void Place(game::LevelData& record, const char* path, float x, float y, game::MovingMode mode = {},
           engine::Vec3 target = {})
{
    game::LevelObjectData entry;
    entry.path = path;
    entry.pos = {x, y, 0.0f};
    entry.scale = {1.0f, 1.0f, 1.0f};
    entry.target = target;
    entry.movingMode = mode;
    record.objects.push_back(entry);
}

// `count` objects of the crowd, in rows below the level.
void AddCrowd(game::LevelData& record, Crowd crowd, int count)
{
    using game::MovingMode;
    switch (crowd)
    {
    case BRICKS:
        // A wall of bricks, 50 to a row.
        for (int i = 0; i < count; ++i)
        {
            Place(record, "Bricks/Level1/Block", -17.64f + BRICK * static_cast<float>(i % 50),
                  CROWD_TOP - BRICK * static_cast<float>(i / 50));
        }
        break;
    case SAWS:
        // Saws flying up and down as the level's own does, 40 to a row.
        for (int i = 0; i < count; ++i)
        {
            Place(record, "Traps/Saw", -17.55f + 0.9f * static_cast<float>(i % 40),
                  CROWD_TOP - 2.4f * static_cast<float>(i / 40), MovingMode::STRAIGHT, {0.0f, 1.44f, 0.0f});
        }
        break;
    case MIXED:
        // Cells of five, 40 to a row: a floor brick with a spike and a walker on it, a bat and a saw above.
        for (int i = 0; i < count; ++i)
        {
            int cell = i / 5;
            float x = -14.4f + BRICK * static_cast<float>(cell % 40);
            float floor = CROWD_TOP - 4.5f * static_cast<float>(cell / 40);
            switch (i % 5)
            {
            case 0:
                Place(record, "Bricks/Level1/Floor", x, floor);
                break;
            case 1:
                Place(record, "Traps/Spike", x, floor + 0.55f);
                break;
            case 2:
                Place(record, "Traps/Walker", x, floor + 0.71f, MovingMode::STRAIGHT, {1.44f, 0.0f, 0.0f});
                break;
            case 3:
                Place(record, "Traps/Bat", x, floor + 1.6f, MovingMode::STRAIGHT, {1.44f, 0.0f, 0.0f});
                break;
            default:
                Place(record, "Traps/Saw", x, floor + 2.2f, MovingMode::STRAIGHT, {0.0f, 1.44f, 0.0f});
                break;
            }
        }
        break;
    }
}

void BM_CrowdedLevel(benchmark::State& state)
{
    auto crowd = static_cast<Crowd>(state.range(0));
    int count = static_cast<int>(state.range(1));
    std::optional<Replay> replay = ShippedReplay(CROWDED_LEVEL);
    if (!replay)
    {
        state.SkipWithError("no shipped replay");
        return;
    }
    auto start = [crowd, count] {
        game::LevelManager::PlayLevel(CROWDED_LEVEL);
        if (game::LevelManager::data)
        {
            AddCrowd(*game::LevelManager::data, crowd, count);
        }
    };
    PlayBesideBareWorld(state, start, *replay);
    state.counters["added"] = count;
}
BENCHMARK(BM_CrowdedLevel)
    ->ArgsProduct({{BRICKS, SAWS, MIXED}, {0, 100, 500, 1000, 1500}})
    ->ArgNames({"kind", "added"})
    ->Unit(benchmark::kMillisecond);

void BM_VerifyAllLevels(benchmark::State& state)
{
    static Quiet quiet;
    int count = static_cast<int>(game::LevelList::levels().size());
    std::vector<Replay> replays;
    for (int level = 1; level <= count; ++level)
    {
        std::optional<Replay> replay = ShippedReplay(level);
        if (!replay)
        {
            state.SkipWithError("a level has no shipped replay");
            return;
        }
        replays.push_back(*replay);
    }
    long frames = 0;
    for (auto _ : state)
    {
        for (int level = 1; level <= count; ++level)
        {
            ReplayOutcome o = PlayBuiltInLevel(level, replays[static_cast<size_t>(level - 1)]);
            if (o.result != ReplayOutcome::Result::WON)
            {
                state.SkipWithError("a shipped replay does not win");
                return;
            }
            frames += o.frames;
        }
    }
    state.counters["levels"] = count;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VerifyAllLevels)->Unit(benchmark::kMillisecond);

} // namespace
