#pragma once
// A scenery marker for objects that turn; it carries no behaviour of its own.
#include "engine/core/behaviour.h"

namespace game
{

class RotatingObject : public engine::Behaviour
{
};

} // namespace game
