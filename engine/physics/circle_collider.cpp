/*
 * Keeps a circle's radius finite and not negative; zero is allowed. The constructor silently
 * replaces a bad radius with 0.5, while SetRadius logs it, keeps the old one and announces only
 * accepted changes.
 */
#include "engine/physics/circle_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <cmath>

namespace engine
{

CircleCollider::CircleCollider() : CircleCollider(Def{})
{
}

CircleCollider::CircleCollider(const Def& def)
    : Collider(Shape::CIRCLE, def.offset, def.isTrigger, def.friction, def.density),
      radius_(std::isfinite(def.radius) && def.radius >= 0.0f ? def.radius : 0.5f)
{
}

void CircleCollider::SetRadius(float radius)
{
    if (!std::isfinite(radius) || radius < 0.0f)
    {
        Log::Error("CircleCollider on '" + gameObject().name() + "': invalid radius ignored");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

} // namespace engine
