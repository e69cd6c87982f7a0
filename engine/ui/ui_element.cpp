#include "engine/ui/ui_element.h"

#include "engine/core/game_object.h"

#include <cmath>

namespace engine
{

bool UiElement::Contains(Vec2 world) const
{
    Vec3 c = transform().position();
    Vec3 s = transform().lossyScale();
    float hw = std::fabs(size.x * s.x) * 0.5f;
    float hh = std::fabs(size.y * s.y) * 0.5f;
    return std::fabs(world.x - c.x) <= hw && std::fabs(world.y - c.y) <= hh;
}

void UiElement::Click()
{
    // Copy: an action may change the list (or destroy the element's scene).
    auto actions = onClick;
    for (auto& action : actions)
    {
        if (action)
        {
            action();
        }
    }
}

} // namespace engine
