// The same scene stepped twice gives bit-identical places, also after the
// scene is reloaded in the same run.
#include "tests/engine/physics/physics_fixture.h"

#include "engine/core/scene_manager.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace physics_test
{
namespace
{

// Runs right at a fixed speed, jumps with a force every so often and turns
// back at walls it sees with a ray.
struct Runner : engine::Behaviour
{
    float speed = 6.0f;
    int frame = 0;
    void Update() override
    {
        auto* rb = gameObject().GetComponent<Rigidbody>();
        Vec2 v = rb->velocity();
        Vec2 p = transform().position().XY();
        if (Physics::Raycast(p, {speed, 0}, 0.5f, 1u << 8))
        {
            speed = -speed;
        }
        rb->SetVelocity({speed, v.y});
        if (++frame % 45 == 0)
        {
            rb->AddForce({0, 350});
        }
    }
};

// Pushes itself along its direction every frame; back to the start when it
// hits something solid.
struct Bullet : engine::Behaviour
{
    Vec2 start;
    Vec2 force;
    void Update() override
    {
        gameObject().GetComponent<Rigidbody>()->AddForce(force);
    }
    void OnContact(const engine::Contact&) override
    {
        transform().SetPosition(start);
        gameObject().GetComponent<Rigidbody>()->SetVelocity({0, 0});
    }
};

// Circles by transform.
struct Orbiter : engine::Behaviour
{
    Vec2 centre;
    int frame = 0;
    void Update() override
    {
        float a = static_cast<float>(++frame) * 0.05f;
        transform().SetPosition({centre.x + 2.0f * std::cos(a), centre.y + 2.0f * std::sin(a), 0});
    }
};

// Counts the trigger enters it sees, so the trace covers contacts too.
struct EnterCounter : engine::Behaviour
{
    uint32_t* count = nullptr;
    void OnTriggerEnter(Collider&) override
    {
        ++*count;
    }
};

void BuildLevel(engine::Runtime& rt, uint32_t* enters)
{
    auto brick = [&](Vec2 at) {
        GameObject& o = rt.CreateObject("brick");
        o.SetLayer(8);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>(BoxCollider::Def{.size = {0.72f, 0.72f}});
    };
    for (int i = 0; i < 30; ++i)
    {
        brick({i * 0.72f, 0});
    }
    for (int j = 1; j < 6; ++j)
    {
        brick({0, j * 0.72f});
        brick({29 * 0.72f, j * 0.72f});
    }
    GameObject& runner = rt.CreateObject("runner");
    runner.transform().SetPosition({3, 1});
    runner.AddComponent<Rigidbody>(Rigidbody::Def{.freezeRotation = true});
    runner.AddComponent<BoxCollider>(BoxCollider::Def{.size = {0.5f, 0.6f}, .offset = {0.0f, 0.15f}});
    runner.AddComponent<CircleCollider>(CircleCollider::Def{.radius = 0.25f, .offset = {0.0f, -0.2f}});
    runner.AddComponent<Runner>();
    runner.AddComponent<EnterCounter>().count = enters;
    for (int i = 0; i < 4; ++i)
    {
        GameObject& b = rt.CreateObject("bullet");
        Vec2 start{2.0f + 4.0f * static_cast<float>(i), 3.0f};
        b.transform().SetPosition(start);
        b.AddComponent<Rigidbody>(Rigidbody::Def{.mass = 0.1f, .gravityScale = 0.2f, .continuous = true});
        b.AddComponent<CircleCollider>(CircleCollider::Def{.radius = 0.1f});
        auto& bullet = b.AddComponent<Bullet>();
        bullet.start = start;
        bullet.force = {i % 2 == 0 ? 1.5f : -1.5f, 0.3f};
    }
    for (int i = 0; i < 3; ++i)
    {
        GameObject& t = rt.CreateObject("trap");
        t.AddComponent<BoxCollider>(BoxCollider::Def{.size = {0.6f, 0.6f}, .isTrigger = true});
        t.AddComponent<Orbiter>().centre = {5.0f + 6.0f * static_cast<float>(i), 2.5f};
        t.AddComponent<EnterCounter>().count = enters;
    }
}

std::vector<uint32_t> Trace(engine::Runtime& rt, int frames, const uint32_t& enters)
{
    std::vector<uint32_t> trace;
    for (int f = 0; f < frames; ++f)
    {
        rt.RunFrame();
        for (GameObject* o : rt.Objects())
        {
            if (o->GetComponent<Rigidbody>())
            {
                trace.push_back(std::bit_cast<uint32_t>(o->transform().position().x));
                trace.push_back(std::bit_cast<uint32_t>(o->transform().position().y));
            }
        }
        trace.push_back(enters);
    }
    return trace;
}

std::vector<uint32_t> Play(int frames)
{
    engine::Runtime rt;
    uint32_t enters = 0;
    BuildLevel(rt, &enters);
    return Trace(rt, frames, enters);
}

TEST(PhysicsDeterminismTest, TheSameSceneSteppedTwiceGivesBitIdenticalPlaces)
{
    std::vector<uint32_t> a = Play(900);
    std::vector<uint32_t> b = Play(900);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
    // The scene did move and meet its triggers.
    EXPECT_NE(a[0], a[a.size() - 20]);
    EXPECT_GT(a.back(), 0u);
}

TEST(PhysicsDeterminismTest, AReloadedScenePlaysAsTheFirstTime)
{
    engine::Runtime rt;
    uint32_t enters = 0;
    rt.scenes().Register("Level", [&](engine::Runtime& r) {
        enters = 0;
        BuildLevel(r, &enters);
    });
    rt.scenes().Load("Level");
    rt.scenes().ApplyPending();
    // 599 frames and the frame that reloads make 600: the new scene starts
    // on the same beat of physics steps as the first did.
    std::vector<uint32_t> first = Trace(rt, 599, enters);
    rt.scenes().Reload();
    rt.RunFrame();
    std::vector<uint32_t> second = Trace(rt, 599, enters);
    EXPECT_TRUE(first == second);
    std::vector<uint32_t> fresh = Play(599);
    EXPECT_TRUE(first == fresh);
}

} // namespace
} // namespace physics_test
