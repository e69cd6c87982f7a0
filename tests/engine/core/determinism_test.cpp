// The same scene with the same seed plays the same, frame for frame.
#include "engine/core/behaviour.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace
{

// Runs a small scene of behaviours that draw random numbers for 600 frames and compares the
// recorded positions bit for bit. Each run has its own runtime and seed, and its behaviours append
// to one shared vector, so the order of their updates shows in the result as well.
struct Wanderer : engine::Behaviour
{
    std::vector<uint32_t>* out = nullptr;
    engine::Vec3 velocity{1.0f, 0.0f, 0.0f};
    void PhysicsStep() override
    {
        velocity.y -= 9.81f * engine::Time::deltaTime();
        if (transform().position().y < -2.0f)
        {
            velocity.y = static_cast<float>(engine::Random::Range(3, 8));
        }
        transform().SetPosition(transform().position() + velocity * engine::Time::deltaTime());
    }
    void Update() override
    {
        if (engine::Random::Range(0, 10) == 0)
        {
            velocity.x = -velocity.x;
        }
        // Raw bits are stored, so a difference in the last bit of a float already fails the
        // comparison.
        out->push_back(std::bit_cast<uint32_t>(transform().position().x));
        out->push_back(std::bit_cast<uint32_t>(transform().position().y));
    }
};

std::vector<uint32_t> Play(uint32_t seed)
{
    std::vector<uint32_t> trace;
    engine::Runtime rt({seed});
    for (int i = 0; i < 5; ++i)
    {
        auto& w = rt.CreateObject("w").AddComponent<Wanderer>();
        w.out = &trace;
        w.transform().SetPosition({static_cast<float>(i), 0, 0});
    }
    for (int f = 0; f < 600; ++f)
    {
        rt.RunFrame();
    }
    return trace;
}

TEST(DeterminismTest, SameSeedSameTrace)
{
    auto a = Play(42);
    auto b = Play(42);
    // 5 objects times 600 frames times 2 values per update gives 6000.
    ASSERT_EQ(a.size(), 6000u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Play(43));
}

} // namespace
