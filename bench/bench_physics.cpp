// A level-sized world stepped through the engine's physics layer and, side
// by side, the same bodies in a bare Box2D world, driven the same way:
// 60 static bricks (a floor and two walls), a dynamic character running on
// the floor, 15 static triggers along its way, 5 traps placed by transform
// every step and 5 bullets pushed by a force every step. One iteration is
// one second of game time (60 steps of 1/60 s, one a frame as the game steps).
//
// With the argument 1 the world is used as the game uses it, on both sides:
// a kinematic saw circling across the character's way by its velocity (its
// trigger enters and exits delivered to the character's behaviour, or to a
// Box2D contact listener), and every step the character's two probes (a
// circle at its foot, one ahead of it) and a walker's ray ahead, as
// Physics::OverlapCircle and Physics::Raycast, or b2World::QueryAABB with
// b2TestOverlap and b2World::RayCast.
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
constexpr int STEPS_PER_SECOND = 60;
constexpr float STEP = 1.0f / 60.0f;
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
// The circling saw: its centre, radius and speed, and where the probes and the ray reach.
constexpr Vec2 SAW_CENTRE{12.0f, 1.2f};
constexpr float SAW_RADIUS = 0.3f;
constexpr float SAW_ORBIT = 0.8f;
constexpr float SAW_TURN = 0.1f; // radians a step
constexpr Vec2 FOOT{0.0f, -0.45f};
constexpr Vec2 AHEAD{0.3f, 0.0f};
constexpr float PROBE_RADIUS = 0.1f;
constexpr float RAY_LENGTH = 1.0f;

// The saw's velocity in step `step`: along its circle, a tangent that brings it round.
Vec2 SawVelocity(int step)
{
    float a = static_cast<float>(step) * SAW_TURN;
    float speed = SAW_ORBIT * SAW_TURN / STEP;
    return {-speed * std::sin(a), speed * std::cos(a)};
}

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
    void OnContact(const engine::Contact&) override
    {
        ++contacts;
    }
    int contacts = 0;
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
    engine::Rigidbody* saw = nullptr;
    bool gameUse = false;
    int probesHit = 0;
    int step = 0;

    explicit LayerLevel(bool asTheGame) : gameUse(asTheGame)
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
        if (gameUse)
        {
            engine::GameObject& o = rt.CreateObject("saw");
            o.transform().SetPosition(SAW_CENTRE + Vec2{SAW_ORBIT, 0.0f});
            saw = &o.AddComponent<Rigidbody>(Rigidbody::Def{.type = Rigidbody::Type::KINEMATIC});
            o.AddComponent<CircleCollider>(CircleCollider::Def{.radius = SAW_RADIUS, .isTrigger = true});
        }
        world = &engine::PhysicsWorld::Of(rt);
    }

    // The character's probes and a walker's ray, as the game's behaviours ask them before the step.
    void Probe()
    {
        Vec2 at = character->transform().position().XY();
        for (Vec2 offset : {FOOT, AHEAD})
        {
            for (engine::Collider* c : engine::Physics::OverlapCircle(at + offset, PROBE_RADIUS))
            {
                if (&c->gameObject() != character)
                {
                    ++probesHit;
                    break;
                }
            }
        }
        if (engine::Physics::Raycast(at + AHEAD, {1.0f, 0.0f}, RAY_LENGTH))
        {
            ++probesHit;
        }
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
        if (gameUse)
        {
            saw->SetVelocity(SawVelocity(step));
            Probe();
        }
        world->PhysicsStep(STEP);
    }
};

// The same bodies in a bare Box2D world, driven the same way.
struct BareLevel
{
    // Counts what Box2D reports of the character, as the layer delivers it to the character's behaviour:
    // sensor begins and ends, solid contact starts (with the contact point, which the layer passes on).
    struct Listener final : b2ContactListener
    {
        const b2Body* character = nullptr;
        int enters = 0;
        int exits = 0;
        int contacts = 0;
        bool Mine(b2Contact* c) const
        {
            return c->GetFixtureA()->GetBody() == character || c->GetFixtureB()->GetBody() == character;
        }
        static bool Sensor(b2Contact* c)
        {
            return c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        }
        void BeginContact(b2Contact* c) override
        {
            if (!Mine(c))
            {
                return;
            }
            if (Sensor(c))
            {
                ++enters;
                return;
            }
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            ++contacts;
        }
        void EndContact(b2Contact* c) override
        {
            if (Mine(c) && Sensor(c))
            {
                ++exits;
            }
        }
    };

    b2World world{b2Vec2(engine::Physics::GRAVITY.x, engine::Physics::GRAVITY.y)};
    b2Body* character = nullptr;
    std::vector<b2Body*> flyers;
    std::vector<b2Body*> bullets;
    b2Body* saw = nullptr;
    Listener listener;
    bool gameUse = false;
    int probesHit = 0;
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

    explicit BareLevel(bool asTheGame) : gameUse(asTheGame)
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
        if (gameUse)
        {
            listener.character = character;
            world.SetContactListener(&listener);
            b2BodyDef bd;
            bd.type = b2_kinematicBody;
            bd.position.Set(SAW_CENTRE.x + SAW_ORBIT, SAW_CENTRE.y);
            bd.allowSleep = false;
            saw = world.CreateBody(&bd);
            b2CircleShape circle;
            circle.m_radius = SAW_RADIUS;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.isSensor = true;
            saw->CreateFixture(&fd);
        }
    }

    // Whether a circle overlaps any fixture but the character's.
    bool Overlaps(b2Vec2 at, float radius)
    {
        struct Query final : b2QueryCallback
        {
            b2CircleShape circle;
            const b2Body* skip = nullptr;
            bool hit = false;
            bool ReportFixture(b2Fixture* f) override
            {
                if (f->GetBody() == skip)
                {
                    return true;
                }
                b2Transform identity;
                identity.SetIdentity();
                hit = b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform());
                return !hit;
            }
        } query;
        query.circle.m_p = at;
        query.circle.m_radius = radius;
        query.skip = character;
        b2AABB box;
        box.lowerBound = at - b2Vec2(radius, radius);
        box.upperBound = at + b2Vec2(radius, radius);
        world.QueryAABB(&query, box);
        return query.hit;
    }

    void Probe()
    {
        struct Ray final : b2RayCastCallback
        {
            bool hit = false;
            float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override
            {
                hit = true;
                return fraction;
            }
        } ray;
        b2Vec2 at = character->GetPosition();
        for (Vec2 offset : {FOOT, AHEAD})
        {
            probesHit += Overlaps(at + b2Vec2(offset.x, offset.y), PROBE_RADIUS) ? 1 : 0;
        }
        b2Vec2 from = at + b2Vec2(AHEAD.x, AHEAD.y);
        world.RayCast(&ray, from, from + b2Vec2(RAY_LENGTH, 0.0f));
        probesHit += ray.hit ? 1 : 0;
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
        if (gameUse)
        {
            Vec2 v = SawVelocity(step);
            saw->SetLinearVelocity({v.x, v.y});
            Probe();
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
    auto level = std::make_unique<LayerLevel>(state.range(0) != 0);
    for (auto _ : state)
    {
        GameSecond(*level);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["enters/s"] = static_cast<double>(level->counter->enters) / n;
    state.counters["contacts/s"] = static_cast<double>(level->counter->contacts) / n;
    state.counters["x"] = level->character->transform().position().x;
    state.counters["y"] = level->character->transform().position().y;
}
BENCHMARK(BM_PhysicsLayer_GameSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BareBox2D_GameSecond(benchmark::State& state)
{
    BareLevel level(state.range(0) != 0);
    for (auto _ : state)
    {
        GameSecond(level);
    }
    state.counters["x"] = level.character->GetPosition().x;
    state.counters["y"] = level.character->GetPosition().y;
}
BENCHMARK(BM_BareBox2D_GameSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Both worlds in turn, one game second each, timed alike: the ratio of their
// costs in one number.
void BM_SideBySide(benchmark::State& state)
{
    bool asTheGame = state.range(0) != 0;
    auto layer = std::make_unique<LayerLevel>(asTheGame);
    BareLevel bare(asTheGame);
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
    // Both ran the same seconds: the character stands at the same place, and met as much.
    state.counters["layer_x"] = layer->character->transform().position().x;
    state.counters["bare_x"] = bare.character->GetPosition().x;
    state.counters["layer_enters"] = layer->counter->enters / n;
    state.counters["bare_enters"] = bare.listener.enters / n;
    state.counters["layer_contacts"] = layer->counter->contacts / n;
    state.counters["bare_contacts"] = bare.listener.contacts / n;
}
BENCHMARK(BM_SideBySide)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
