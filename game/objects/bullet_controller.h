#pragma once
// A pooled bullet: put at a shooter's muzzle and activated, it is pushed
// along its own right direction every frame, so it keeps accelerating. It
// kills the character it passes through and flies on; anything solid, or
// the ground layer, puts it back in its pool (deactivates it). Bullets are
// not paused with the game.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine
{
class Rigidbody;
class Transform;
} // namespace engine

namespace game
{

class BulletController : public engine::Behaviour
{
  public:
    // Template configuration: the force added every frame, and the body it pushes.
    float speed = 10.0f;
    engine::Ref<engine::Rigidbody> controller;

    // Puts the bullet at the muzzle point `bullet`, pointing its way, and
    // activates it. The body keeps the velocity it had.
    void Create(engine::Transform* bullet);
    // Adds this frame's push along the bullet's right direction.
    void Shoot();

    void Update() override;
    void OnContact(const engine::Contact& contact) override;
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
