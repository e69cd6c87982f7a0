#pragma once
// Uniform random numbers from the current run's generator, seeded when the
// run starts, so that a run with the same seed plays the same.
#include <cstdint>

namespace engine
{

class Random
{
  public:
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Seeds the current run's generator.
    static void Seed(uint32_t seed);
};

} // namespace engine
