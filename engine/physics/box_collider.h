#pragma once
// An axis-aligned box in its object's local space (turned, scaled and
// mirrored with the object).
#include "engine/physics/collider.h"

namespace engine
{

class BoxCollider : public Collider
{
  public:
    struct Def
    {
        Vec2 size{1.0f, 1.0f};
        Vec2 offset{};
        bool isTrigger = false;
        float friction = 0.4f;
        float density = 1.0f;
        // Rounds the corners: the box grows outwards by this radius. (It does
        // not keep a box from catching on the seams between bricks; a
        // character that runs over bricks wants a circle as its foot.)
        float edgeRadius = 0.0f;
    };

    BoxCollider();
    explicit BoxCollider(const Def& def);

    Vec2 size() const
    {
        return size_;
    }
    void SetSize(Vec2 size);
    float edgeRadius() const
    {
        return edgeRadius_;
    }
    void SetEdgeRadius(float radius);

  private:
    Vec2 size_;
    float edgeRadius_;
};

} // namespace engine
