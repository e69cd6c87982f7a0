#pragma once
// Scene-building helpers for the physics tests: a runtime stepped by whole
// physics steps, bricks and bodies, and a behaviour that writes every
// contact event it receives to a shared list.
#include "engine/core/behaviour.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test
{

using engine::BoxCollider;
using engine::CircleCollider;
using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::PhysicsWorld;
using engine::Rigidbody;
using engine::Vec2;
using engine::Vec3;

// Counts physics steps; its own step runs just before the world's.
struct StepCounter : engine::Behaviour
{
    int steps = 0;
    void PhysicsStep() override
    {
        ++steps;
    }
};

// Writes "<object> enter|exit|contact <other object>" for each event.
struct EventRecorder : engine::Behaviour
{
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override
    {
        log->push_back(gameObject().name() + " enter " + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override
    {
        log->push_back(gameObject().name() + " exit " + other.gameObject().name());
    }
    void OnContact(const engine::Contact& contact) override
    {
        log->push_back(gameObject().name() + " contact " + contact.otherObject().name());
    }
};

class PhysicsTest : public ::testing::Test
{
  protected:
    static constexpr int GROUND = 8;
    static constexpr int PLAYER = 9;
    static constexpr int WATER = 10;

    void SetUp() override
    {
        ResetTables();
        engine::Layers::Define(GROUND, "Ground");
        engine::Layers::Define(PLAYER, "Player");
        engine::Layers::Define(WATER, "Water");
        counter = &rt.CreateObject("steps").AddComponent<StepCounter>();
        rt.RunFrame(); // starts the counter
    }
    void TearDown() override
    {
        ResetTables();
    }
    static void ResetTables()
    {
        engine::Layers::Reset();
        Physics::ResetLayerCollisions();
    }

    // Runs frames until `n` more physics steps have been done.
    void Steps(int n)
    {
        int target = counter->steps + n;
        while (counter->steps < target)
        {
            rt.RunFrame();
        }
    }

    GameObject& Object(const std::string& name, Vec2 position, int layer = engine::Layers::DEFAULT)
    {
        GameObject& o = rt.CreateObject(name);
        o.transform().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
    // A brick without a body (a static collider).
    GameObject& Brick(const std::string& name, Vec2 position, Vec2 size = {0.72f, 0.72f}, bool trigger = false,
                      int layer = GROUND)
    {
        GameObject& o = Object(name, position, layer);
        o.AddComponent<BoxCollider>(BoxCollider::Def{.size = size, .isTrigger = trigger});
        return o;
    }
    // A box with a body.
    GameObject& Body(const std::string& name, Vec2 position, Rigidbody::Def def = {}, Vec2 size = {0.5f, 0.5f},
                     bool trigger = false, int layer = PLAYER)
    {
        GameObject& o = Object(name, position, layer);
        o.AddComponent<Rigidbody>(def);
        o.AddComponent<BoxCollider>(BoxCollider::Def{.size = size, .isTrigger = trigger});
        return o;
    }
    EventRecorder& Record(GameObject& o)
    {
        auto& r = o.AddComponent<EventRecorder>();
        r.log = &events;
        return r;
    }
    std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
    PhysicsWorld& world()
    {
        return PhysicsWorld::Of(rt);
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders)
    {
        std::vector<std::string> out;
        for (Collider* c : colliders)
        {
            out.push_back(c->gameObject().name());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Declared before the runtime: handlers still write to it while the
    // runtime takes its objects down.
    std::vector<std::string> events;
    engine::Runtime rt;
    StepCounter* counter = nullptr;
};

} // namespace physics_test
