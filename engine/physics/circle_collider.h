#pragma once
// A circle in its object's local space; its radius scales with the larger of
// the object's x and y scales.
#include "engine/physics/collider.h"

namespace engine
{

class CircleCollider : public Collider
{
  public:
    struct Def
    {
        float radius = 0.5f;
        Vec2 offset{};
        bool isTrigger = false;
        float friction = 0.4f;
        float density = 1.0f;
    };

    CircleCollider();
    explicit CircleCollider(const Def& def);

    float radius() const
    {
        return radius_;
    }
    void SetRadius(float radius);

  private:
    float radius_;
};

} // namespace engine
