#pragma once
// Path shape of a flying trap. Level records store it as its integer value.
// The flying trap publishes it as its own nested name (FlyingTrap::MovingMode);
// it lives here so the level record can name it without the trap's header.
#include <cstdint>

namespace game
{

enum class MovingMode : int32_t
{
    STRAIGHT = 0,
    CIRCULAR = 1
};

} // namespace game
