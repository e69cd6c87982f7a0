#pragma once
// Clips the widgets below its object to its rectangle, for drawing and for
// the pointer alike: a scroll view's viewport carries one. Graphics on the
// mask's own object are not clipped by it.
#include "engine/core/component.h"

namespace engine
{

class RectMask : public Component
{
};

} // namespace engine
