/*
 * Keeps a box's size and edge radius finite and not negative; zero is allowed. The constructor
 * swaps a bad value for a default, while the setters log it and keep the old one. Accepted changes
 * are stored first and then announced through ShapeChanged.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <cmath>

namespace engine
{
namespace
{
bool ValidSize(Vec2 size)
{
    return std::isfinite(size.x) && std::isfinite(size.y) && size.x >= 0.0f && size.y >= 0.0f;
}
bool ValidRadius(float r)
{
    return std::isfinite(r) && r >= 0.0f;
}
} // namespace

BoxCollider::BoxCollider() : BoxCollider(Def{})
{
}

// One bad side replaces the whole size: {-1, 3} becomes {1, 1}, not {1, 3}. A bad edge radius
// becomes 0. Neither is logged.
BoxCollider::BoxCollider(const Def& def)
    : Collider(Shape::BOX, def.offset, def.isTrigger, def.friction, def.density),
      size_(ValidSize(def.size) ? def.size : Vec2{1.0f, 1.0f}),
      edgeRadius_(ValidRadius(def.edgeRadius) ? def.edgeRadius : 0.0f)
{
}

void BoxCollider::SetSize(Vec2 size)
{
    if (!ValidSize(size))
    {
        Log::Error("BoxCollider on '" + gameObject().name() + "': invalid size ignored");
        return;
    }
    size_ = size;
    ShapeChanged();
}

void BoxCollider::SetEdgeRadius(float radius)
{
    if (!ValidRadius(radius))
    {
        Log::Error("BoxCollider on '" + gameObject().name() + "': invalid edge radius ignored");
        return;
    }
    edgeRadius_ = radius;
    ShapeChanged();
}

} // namespace engine
