#pragma once
// An RGBA colour with float channels in [0, 1]; sprites are multiplied by it.

namespace engine
{

struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White()
    {
        return {1, 1, 1, 1};
    }
};

} // namespace engine
