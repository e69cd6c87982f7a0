#include "engine/core/random.h"

#include "engine/core/runtime.h"

#include <random>

namespace engine
{
namespace
{
// The current run's numbers; without a run, ones of their own.
std::mt19937& Generator()
{
    static std::mt19937 none(1);
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->random() : none;
}
} // namespace

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
    {
        return minInclusive;
    }
    // Own arithmetic instead of std::uniform_int_distribution, whose
    // results differ between standard libraries.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t r = (static_cast<uint64_t>(Generator()()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::Range(float minInclusive, float maxInclusive)
{
    float u = static_cast<float>(Generator()() >> 8) / static_cast<float>(1u << 24);
    return minInclusive + (maxInclusive - minInclusive) * u;
}

void Random::Seed(uint32_t seed)
{
    Generator().seed(seed);
}

} // namespace engine
