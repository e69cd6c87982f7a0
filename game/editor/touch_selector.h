#pragma once
// Shows the touch marker while the primary pointer is down and moves it
// with the finger. Each press also asks the scene's 3D physics for a hit
// under the finger, to destroy it: this game has no 3D physics and the
// editor no 3D colliders, so that query finds nothing and nothing is ever
// destroyed (placed objects have 2D colliders only).
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine
{
class GameObject;
struct Ray;
} // namespace engine

namespace game
{

class TouchPoint;

class TouchSelector : public engine::Behaviour
{
  public:
    // Scene configuration.
    engine::Ref<TouchPoint> touchPoint;

    // The object a 3D ray hits: none, there being no 3D colliders.
    static engine::GameObject* Raycast3D(const engine::Ray& ray);

    void Update() override;
};

} // namespace game
