// How fast the game plays headless, level by level, next to bare Box2D.
//
// BM_Level/N plays built-in level N with its shipped replay, as `quarrapin
// verify` does (a fresh run, fresh progress), and times the play: every
// frame (behaviours, animators, physics) from the one after the level is
// built to the one where the outcome is decided. Booting, building the level
// and the result screen (saving the stars) are not timed. In the same
// iteration a bare b2World holding the same bodies (every collider of the
// built level, static as in the engine; each rigid body dynamic, the
// character driven across at its running speed) takes as many steps as the
// play took physics steps, timed alike. Counters:
//   game_s_per_s       game seconds played per wall-clock second
//   bare_game_s_per_s  the same for the bare world
//   frame_us           one frame of the play
//   bare_step_us       one step of the bare world
//   frame_vs_step      frame_us / bare_step_us
//   frames, bodies     frames timed per play; bodies in the bare world
//
// BM_VerifyAllLevels is a whole `verify`: every built-in level booted and
// played to its outcome, one after the other.
#include "app/replay_runner.h"
#include "content/content.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/platform/temp_dir.h"
#include "engine/store/clock.h"
#include "engine/store/key_value_store.h"
#include "game/game_statics.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/player/player_controller.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using engine::Vec2;

// Two minutes of game time, as verify allows.
constexpr long MAX_FRAMES = 120 * 60;
// Where the replay's finger lands (away from the HUD's buttons), as verify has it.
constexpr Vec2 TAP_AT{640.0f, 420.0f};
// Physics steps per frame: the runtime's accumulator adds 5 ticks a frame and takes 6 a step.
constexpr long StepsIn(long frames)
{
    return frames * 5 / 6;
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

using Tap = Replay::Tap;

// The taps of a built-in level's shipped replay.
std::optional<std::vector<Tap>> ShippedTaps(int level)
{
    std::optional<Replay> replay = ShippedReplay(level);
    if (!replay)
    {
        return std::nullopt;
    }
    return replay->taps;
}

// One body of the level for the bare world: its fixtures in body space.
struct BareShape
{
    bool box = true;
    std::vector<b2Vec2> corners; // a box's four corners
    b2Vec2 center{0, 0};         // a circle's centre
    float radius = 0;
    bool sensor = false;
    float friction = 0.4f;
};
struct BareBody
{
    b2BodyType type = b2_staticBody;
    b2Vec2 position{0, 0};
    float mass = 1.0f;
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    bool runs = false; // the character: driven across at its speed
    float speed = 0.0f;
    std::vector<BareShape> shapes;
};

// Every simulated collider of the built level, grouped by the body it moves with.
std::vector<BareBody> CollectBodies(engine::Runtime& rt)
{
    std::map<const void*, BareBody> bodies;
    std::vector<const void*> order;
    for (engine::Collider* c : rt.FindAll<engine::Collider>())
    {
        if (!c->simulated())
        {
            continue;
        }
        engine::Rigidbody* rb = c->attachedRigidbody();
        const void* key = rb ? static_cast<const void*>(rb) : static_cast<const void*>(&c->gameObject());
        auto [it, made] = bodies.try_emplace(key);
        BareBody& body = it->second;
        if (made)
        {
            order.push_back(key);
            if (rb && rb->type() != engine::Rigidbody::Type::STATIC)
            {
                Vec2 p = rb->position();
                body.type = b2_dynamicBody;
                body.position = {p.x, p.y};
                body.mass = rb->mass();
                body.gravityScale = rb->gravityScale();
                body.fixedRotation = rb->freezeRotation();
                if (auto* player = rb->gameObject().GetComponent<game::PlayerController>())
                {
                    body.runs = true;
                    body.speed = player->speed;
                }
            }
        }
        engine::Affine m = c->transform().localToWorld();
        auto toBody = [&](Vec2 local) {
            engine::Vec3 w = m.Apply({local.x, local.y, 0.0f});
            return b2Vec2(w.x - body.position.x, w.y - body.position.y);
        };
        BareShape shape;
        shape.sensor = c->isTrigger();
        shape.friction = c->friction();
        Vec2 o = c->offset();
        if (auto* box = dynamic_cast<engine::BoxCollider*>(c))
        {
            Vec2 h = box->size() * 0.5f;
            shape.corners = {toBody({o.x - h.x, o.y - h.y}), toBody({o.x + h.x, o.y - h.y}),
                             toBody({o.x + h.x, o.y + h.y}), toBody({o.x - h.x, o.y + h.y})};
        }
        else if (auto* circle = dynamic_cast<engine::CircleCollider*>(c))
        {
            engine::Vec3 s = c->transform().lossyScale();
            shape.box = false;
            shape.center = toBody(o);
            shape.radius = circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
        }
        body.shapes.push_back(shape);
    }
    std::vector<BareBody> out;
    for (const void* key : order)
    {
        out.push_back(bodies[key]);
    }
    return out;
}

// The same bodies in a bare Box2D world, stepped as the engine steps its own.
class BareLevel
{
  public:
    explicit BareLevel(const std::vector<BareBody>& defs)
        : world_(b2Vec2(engine::Physics::GRAVITY.x, engine::Physics::GRAVITY.y))
    {
        world_.SetAllowSleeping(false);
        for (const BareBody& d : defs)
        {
            b2BodyDef bd;
            bd.type = d.type;
            bd.position = d.position;
            bd.gravityScale = d.gravityScale;
            bd.fixedRotation = d.fixedRotation;
            b2Body* body = world_.CreateBody(&bd);
            for (const BareShape& s : d.shapes)
            {
                b2FixtureDef fd;
                fd.isSensor = s.sensor;
                fd.friction = s.friction;
                fd.density = 1.0f;
                b2PolygonShape polygon;
                b2CircleShape circle;
                if (s.box)
                {
                    polygon.Set(s.corners.data(), static_cast<int32>(s.corners.size()));
                    fd.shape = &polygon;
                }
                else
                {
                    circle.m_p = s.center;
                    circle.m_radius = s.radius;
                    fd.shape = &circle;
                }
                body->CreateFixture(&fd);
            }
            if (d.type == b2_dynamicBody)
            {
                b2MassData md;
                body->GetMassData(&md);
                md.I = md.mass > 0.0f ? md.I * d.mass / md.mass : 0.0f;
                md.mass = d.mass;
                body->SetMassData(&md);
            }
            if (d.runs)
            {
                runners_.push_back({body, d.speed, d.position});
            }
        }
    }

    void Step()
    {
        for (Runner& r : runners_)
        {
            b2Vec2 v = r.body->GetLinearVelocity();
            r.body->SetLinearVelocity({r.speed, v.y});
            // Back to the start when it has run off the level or fallen out.
            b2Vec2 p = r.body->GetPosition();
            if (std::fabs(p.x - r.start.x) > 12.0f || p.y < r.start.y - 12.0f)
            {
                r.body->SetTransform(r.start, 0.0f);
                r.body->SetLinearVelocity({0, 0});
            }
        }
        world_.Step(engine::Time::PHYSICS_STEP, engine::PhysicsWorld::VELOCITY_ITERATIONS,
                    engine::PhysicsWorld::POSITION_ITERATIONS);
    }

    int bodyCount()
    {
        return world_.GetBodyCount();
    }

  private:
    struct Runner
    {
        b2Body* body;
        float speed;
        b2Vec2 start;
    };
    b2World world_;
    std::vector<Runner> runners_;
};

// One built-in level booted as verify boots it: fresh data, the map's way in.
class LevelRun
{
  public:
    explicit LevelRun(int level) : clock_(*engine::LocalDateTime::FromFields(2026, 1, 1, 12, 0, 0)), level_(level)
    {
        game::ResetGameStatics();
        engine::Layers::Reset();
        if (dir_.path().empty())
        {
            // Never the player's own data dir in its place.
            std::fprintf(stderr, "bench_gameplay: no temporary data dir: %s\n", dir_.error().c_str());
            std::exit(1);
        }
        engine::ApplicationConfig config;
        config.dataDir = dir_.path();
        config.registerContent = content::RegisterContent;
        app_ = std::make_unique<engine::Application>(platform_, std::move(config));
        app_->services().Set<engine::Clock>(&clock_);
        // A returning player, as the shipped replays are made: the first play's tutorial was seen.
        app_->store().SetInt(game::Strings::SHOW_GAME_TUTORIAL, 1);
        game::LevelManager::PlayLevel(level);
        app_->runtime().scenes().ApplyPending();
        livesAtStart_ = game::Attributes::lives();
    }
    ~LevelRun()
    {
        app_.reset();
        game::ResetGameStatics();
    }

    bool inPlay() const
    {
        return app_->runtime().scenes().activeSceneName() == game::Scenes::GAME_PLAY;
    }
    engine::Runtime& runtime()
    {
        return app_->runtime();
    }

    void Script(const std::vector<Tap>& taps)
    {
        long first = engine::Time::frameCount();
        auto& script = engine::ScriptedInput::Of(runtime());
        for (const Tap& t : taps)
        {
            script.Press(0, TAP_AT, first + t.down);
            script.Release(0, TAP_AT, first + t.up);
        }
    }

    // One frame; whether the play has ended (won or a life lost).
    bool Frame()
    {
        runtime().RunFrame();
        ++frames_;
        // The stored outcome is read only once the play is over: each look is a query.
        if (!Decided() && frames_ < MAX_FRAMES)
        {
            return false;
        }
        won_ = game::Attributes::GetStars(level_) > 0;
        return won_ || game::Attributes::lives() < livesAtStart_ || frames_ >= MAX_FRAMES;
    }
    // The character has reached the treasure or died: what follows is the result.
    bool Decided() const
    {
        return game::GameManager::instance && game::GameManager::GetState() == game::GameManager::State::GAMEOVER;
    }
    long frames() const
    {
        return frames_;
    }
    bool won() const
    {
        return won_;
    }

  private:
    engine::TempDir dir_{"quarrapin-bench"};
    engine::ManualClock clock_;
    engine::HeadlessPlatform platform_;
    std::unique_ptr<engine::Application> app_;
    int level_;
    int livesAtStart_ = 0;
    long frames_ = 0;
    bool won_ = false;
};

struct Quiet
{
    Quiet()
    {
        engine::Log::SetDefaultSinkLevel(engine::Log::Level::ERROR);
    }
};

void BM_Level(benchmark::State& state)
{
    static Quiet quiet;
    int level = static_cast<int>(state.range(0));
    auto taps = ShippedTaps(level);
    if (!taps)
    {
        state.SkipWithError("no shipped replay");
        return;
    }
    // The bare world's bodies, from the level as built.
    std::vector<BareBody> bodies;
    {
        LevelRun probe(level);
        if (!probe.inPlay())
        {
            state.SkipWithError("the level does not load");
            return;
        }
        // The level manager builds the level in its start step.
        for (int i = 0; i < 3; ++i)
        {
            probe.Frame();
        }
        bodies = CollectBodies(probe.runtime());
    }
    Clock::duration played{}, bare{};
    long frames = 0;
    long steps = 0;
    int bareBodies = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto run = std::make_unique<LevelRun>(level);
        run->Script(*taps);
        // The first frame builds the level (the level manager's start step): boot, not play.
        run->Frame();
        long first = run->frames();
        state.ResumeTiming();

        // The play: every frame until the outcome is decided.
        auto t0 = Clock::now();
        while (!run->Decided() && !run->Frame())
        {
        }
        auto t1 = Clock::now();
        long playFrames = run->frames() - first;

        state.PauseTiming();
        // Then the result (the treasure's animation, saving the stars), untimed.
        while (!run->Frame())
        {
        }
        if (!run->won())
        {
            state.SkipWithError("the shipped replay does not win");
            return;
        }
        long playSteps = StepsIn(playFrames);
        frames += playFrames;
        steps += playSteps;
        run.reset();
        BareLevel world(bodies);
        bareBodies = world.bodyCount();
        state.ResumeTiming();

        auto t2 = Clock::now();
        for (long i = 0; i < playSteps; ++i)
        {
            world.Step();
        }
        auto t3 = Clock::now();
        played += t1 - t0;
        bare += t3 - t2;
    }
    double frameUs = Seconds(played) * 1e6 / static_cast<double>(frames);
    double stepUs = Seconds(bare) * 1e6 / static_cast<double>(steps);
    double gameSeconds = static_cast<double>(frames) * engine::Time::FRAME;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["bodies"] = bareBodies;
    state.counters["frame_us"] = frameUs;
    state.counters["bare_step_us"] = stepUs;
    state.counters["frame_vs_step"] = frameUs / stepUs;
    state.counters["game_s_per_s"] = gameSeconds / Seconds(played);
    state.counters["bare_game_s_per_s"] = static_cast<double>(steps) * engine::Time::PHYSICS_STEP / Seconds(bare);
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

void BM_VerifyAllLevels(benchmark::State& state)
{
    static Quiet quiet;
    int count = static_cast<int>(game::LevelList::levels().size());
    std::vector<std::vector<Tap>> replays;
    for (int level = 1; level <= count; ++level)
    {
        auto taps = ShippedTaps(level);
        if (!taps)
        {
            state.SkipWithError("a level has no shipped replay");
            return;
        }
        replays.push_back(*taps);
    }
    long frames = 0;
    for (auto _ : state)
    {
        for (int level = 1; level <= count; ++level)
        {
            LevelRun run(level);
            run.Script(replays[static_cast<size_t>(level - 1)]);
            while (!run.Frame())
            {
            }
            if (!run.won())
            {
                state.SkipWithError("a shipped replay does not win");
                return;
            }
            frames += run.frames();
        }
    }
    state.counters["levels"] = count;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VerifyAllLevels)->Unit(benchmark::kMillisecond);

} // namespace
