// A level-sized world stepped through the engine's physics layer and, side
// by side, the same bodies in a bare Box2D world, driven the same way:
// 60 static bricks (a floor and two walls), a dynamic character running on
// the floor, 15 static triggers along its way, 5 traps placed by transform
// every step and 5 bullets pushed by a force every step. One iteration is
// one second of game time (50 steps of 0.02 s).
#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using engine::Vec2;

constexpr float BRICK = 0.72f;
constexpr int FLOOR_BRICKS = 44;
constexpr int WALL_BRICKS = 8;
constexpr int TRIGGERS = 15;
constexpr int FLYERS = 5;
constexpr int BULLETS = 5;
constexpr int STEPS_PER_SECOND = 50;
constexpr float STEP = 0.02f;
constexpr float RUN_SPEED = 10.0f;
constexpr float START_X = 2.0f;
constexpr float END_X = (FLOOR_BRICKS - 4) * BRICK;

Vec2 BrickAt(int i)
{
    if (i < FLOOR_BRICKS)
    {
        return {static_cast<float>(i) * BRICK, 0.0f};
    }
    int j = i - FLOOR_BRICKS;
    float x = j < WALL_BRICKS ? 0.0f : static_cast<float>(FLOOR_BRICKS - 1) * BRICK;
    return {x, static_cast<float>(j % WALL_BRICKS + 1) * BRICK};
}
Vec2 TriggerAt(int i)
{
    return {3.0f + static_cast<float>(i) * 1.9f, 0.9f};
}
Vec2 FlyerAt(int i, int step)
{
    float a = static_cast<float>(step) * 0.06f + static_cast<float>(i);
    return {4.0f + static_cast<float>(i) * 6.0f + 1.5f * std::cos(a), 3.0f + 1.5f * std::sin(a)};
}
Vec2 BulletStart(int i)
{
    return {START_X, 2.0f + 0.8f * static_cast<float>(i)};
}
constexpr Vec2 BULLET_FORCE{0.6f, 0.0f};

// Counts what the character meets, so that delivery is part of the cost.
struct Counter : engine::Behaviour
{
    int enters = 0;
    int exits = 0;
    void OnTriggerEnter(engine::Collider&) override
    {
        ++enters;
    }
    void OnTriggerExit(engine::Collider&) override
    {
        ++exits;
    }
};

// The level through the engine's objects, colliders and bodies.
struct LayerLevel
{
    engine::Runtime rt;
    engine::PhysicsWorld* world = nullptr;
    engine::GameObject* character = nullptr;
    engine::Rigidbody* characterBody = nullptr;
    Counter* counter = nullptr;
    std::vector<engine::GameObject*> flyers;
    std::vector<engine::Rigidbody*> bullets;
    int step = 0;

    LayerLevel()
    {
        using engine::BoxCollider;
        using engine::CircleCollider;
        using engine::Rigidbody;
        for (int i = 0; i < FLOOR_BRICKS + 2 * WALL_BRICKS; ++i)
        {
            engine::GameObject& o = rt.CreateObject("brick");
            o.transform().SetPosition(BrickAt(i));
            o.AddComponent<BoxCollider>(BoxCollider::Def{.size = {BRICK, BRICK}});
        }
        for (int i = 0; i < TRIGGERS; ++i)
        {
            engine::GameObject& o = rt.CreateObject("trigger");
            o.transform().SetPosition(TriggerAt(i));
            o.AddComponent<BoxCollider>(BoxCollider::Def{.size = {0.5f, 0.5f}, .isTrigger = true});
        }
        for (int i = 0; i < FLYERS; ++i)
        {
            engine::GameObject& o = rt.CreateObject("flyer");
            o.transform().SetPosition(FlyerAt(i, 0));
            o.AddComponent<BoxCollider>(BoxCollider::Def{.size = {0.6f, 0.6f}, .isTrigger = true});
            flyers.push_back(&o);
        }
        character = &rt.CreateObject("character");
        character->transform().SetPosition({START_X, 0.82f});
        characterBody = &character->AddComponent<Rigidbody>(Rigidbody::Def{.freezeRotation = true});
        // A box for the body and a circle for the foot, which runs over the
        // seams between bricks without catching.
        character->AddComponent<BoxCollider>(BoxCollider::Def{.size = {0.5f, 0.6f}, .offset = {0.0f, 0.15f}});
        character->AddComponent<CircleCollider>(CircleCollider::Def{.radius = 0.25f, .offset = {0.0f, -0.2f}});
        counter = &character->AddComponent<Counter>();
        for (int i = 0; i < BULLETS; ++i)
        {
            engine::GameObject& o = rt.CreateObject("bullet");
            o.transform().SetPosition(BulletStart(i));
            auto& rb =
                o.AddComponent<Rigidbody>(Rigidbody::Def{.mass = 0.1f, .gravityScale = 0.0f, .continuous = true});
            o.AddComponent<CircleCollider>(CircleCollider::Def{.radius = 0.1f});
            bullets.push_back(&rb);
        }
        world = &engine::PhysicsWorld::Of(rt);
    }

    void Step()
    {
        ++step;
        Vec2 v = characterBody->velocity();
        characterBody->SetVelocity({RUN_SPEED, v.y});
        if (character->transform().position().x > END_X)
        {
            character->transform().SetPosition({START_X, 0.82f});
        }
        for (int i = 0; i < FLYERS; ++i)
        {
            flyers[static_cast<size_t>(i)]->transform().SetPosition(FlyerAt(i, step));
        }
        for (int i = 0; i < BULLETS; ++i)
        {
            engine::Rigidbody* b = bullets[static_cast<size_t>(i)];
            if (b->position().x > END_X)
            {
                b->transform().SetPosition(BulletStart(i));
                b->SetVelocity({0, 0});
            }
            b->AddForce(BULLET_FORCE);
        }
        world->PhysicsStep(STEP);
    }
};

// The same bodies in a bare Box2D world, driven the same way.
struct BareLevel
{
    b2World world{b2Vec2(engine::Physics::GRAVITY.x, engine::Physics::GRAVITY.y)};
    b2Body* character = nullptr;
    std::vector<b2Body*> flyers;
    std::vector<b2Body*> bullets;
    int step = 0;

    static b2Body* StaticBox(b2World& w, Vec2 at, float hx, float hy, bool sensor)
    {
        b2BodyDef bd;
        bd.position.Set(at.x, at.y);
        b2Body* b = w.CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(hx, hy);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.4f;
        fd.isSensor = sensor;
        b->CreateFixture(&fd);
        return b;
    }

    BareLevel()
    {
        world.SetAllowSleeping(false);
        for (int i = 0; i < FLOOR_BRICKS + 2 * WALL_BRICKS; ++i)
        {
            StaticBox(world, BrickAt(i), BRICK / 2, BRICK / 2, false);
        }
        for (int i = 0; i < TRIGGERS; ++i)
        {
            StaticBox(world, TriggerAt(i), 0.25f, 0.25f, true);
        }
        for (int i = 0; i < FLYERS; ++i)
        {
            flyers.push_back(StaticBox(world, FlyerAt(i, 0), 0.3f, 0.3f, true));
        }
        {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(START_X, 0.82f);
            bd.fixedRotation = true;
            bd.allowSleep = false;
            character = world.CreateBody(&bd);
            b2PolygonShape box;
            box.SetAsBox(0.25f, 0.3f, {0.0f, 0.15f}, 0.0f);
            b2CircleShape foot;
            foot.m_radius = 0.25f;
            foot.m_p.Set(0.0f, -0.2f);
            b2FixtureDef fd;
            fd.friction = 0.4f;
            fd.density = 1.0f;
            fd.shape = &box;
            character->CreateFixture(&fd);
            fd.shape = &foot;
            character->CreateFixture(&fd);
            b2MassData md;
            character->GetMassData(&md);
            md.mass = 1.0f;
            md.I = 0.0f;
            character->SetMassData(&md);
        }
        for (int i = 0; i < BULLETS; ++i)
        {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            Vec2 at = BulletStart(i);
            bd.position.Set(at.x, at.y);
            bd.gravityScale = 0.0f;
            bd.bullet = true;
            bd.allowSleep = false;
            b2Body* b = world.CreateBody(&bd);
            b2CircleShape circle;
            circle.m_radius = 0.1f;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.friction = 0.4f;
            fd.density = 1.0f;
            b->CreateFixture(&fd);
            b2MassData md;
            b->GetMassData(&md);
            md.I *= 0.1f / md.mass;
            md.mass = 0.1f;
            b->SetMassData(&md);
            bullets.push_back(b);
        }
    }

    void Step()
    {
        ++step;
        b2Vec2 v = character->GetLinearVelocity();
        character->SetLinearVelocity({RUN_SPEED, v.y});
        if (character->GetPosition().x > END_X)
        {
            character->SetTransform({START_X, 0.82f}, 0.0f);
        }
        for (int i = 0; i < FLYERS; ++i)
        {
            Vec2 at = FlyerAt(i, step);
            flyers[static_cast<size_t>(i)]->SetTransform({at.x, at.y}, 0.0f);
        }
        for (int i = 0; i < BULLETS; ++i)
        {
            b2Body* b = bullets[static_cast<size_t>(i)];
            if (b->GetPosition().x > END_X)
            {
                Vec2 at = BulletStart(i);
                b->SetTransform({at.x, at.y}, 0.0f);
                b->SetLinearVelocity({0, 0});
            }
            b->ApplyForceToCenter({BULLET_FORCE.x, BULLET_FORCE.y}, true);
        }
        world.Step(STEP, engine::PhysicsWorld::VELOCITY_ITERATIONS, engine::PhysicsWorld::POSITION_ITERATIONS);
    }
};

template <class Level> void GameSecond(Level& level)
{
    for (int i = 0; i < STEPS_PER_SECOND; ++i)
    {
        level.Step();
    }
}

void BM_PhysicsLayer_GameSecond(benchmark::State& state)
{
    auto level = std::make_unique<LayerLevel>();
    for (auto _ : state)
    {
        GameSecond(*level);
    }
    state.counters["enters/s"] =
        benchmark::Counter(static_cast<double>(level->counter->enters) / static_cast<double>(state.iterations()));
    state.counters["x"] = level->character->transform().position().x;
    state.counters["y"] = level->character->transform().position().y;
}
BENCHMARK(BM_PhysicsLayer_GameSecond)->Unit(benchmark::kMicrosecond);

void BM_BareBox2D_GameSecond(benchmark::State& state)
{
    BareLevel level;
    for (auto _ : state)
    {
        GameSecond(level);
    }
    state.counters["x"] = level.character->GetPosition().x;
    state.counters["y"] = level.character->GetPosition().y;
}
BENCHMARK(BM_BareBox2D_GameSecond)->Unit(benchmark::kMicrosecond);

// Both worlds in turn, one game second each, timed alike: the ratio of their
// costs in one number.
void BM_SideBySide(benchmark::State& state)
{
    auto layer = std::make_unique<LayerLevel>();
    BareLevel bare;
    using Clock = std::chrono::steady_clock;
    Clock::duration layerTime{}, bareTime{};
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        GameSecond(*layer);
        auto t1 = Clock::now();
        GameSecond(bare);
        auto t2 = Clock::now();
        layerTime += t1 - t0;
        bareTime += t2 - t1;
    }
    double n = static_cast<double>(state.iterations());
    double layerUs = std::chrono::duration<double, std::micro>(layerTime).count() / n;
    double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / n;
    state.counters["layer_us_per_game_s"] = layerUs;
    state.counters["bare_us_per_game_s"] = bareUs;
    state.counters["ratio"] = layerUs / bareUs;
    // Both ran the same seconds: the character stands at the same place.
    state.counters["layer_x"] = layer->character->transform().position().x;
    state.counters["bare_x"] = bare.character->GetPosition().x;
}
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMicrosecond);

} // namespace
