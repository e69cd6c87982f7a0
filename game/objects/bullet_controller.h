#pragma once
// A pooled bullet: put at a shooter's muzzle and activated, it is pushed
// along its own right direction every frame, so it keeps accelerating. It
// kills the character it passes through and flies on; anything solid, or
// the ground layer, puts it back in its pool (deactivates it). The game's
// pause stops a bullet in flight where it is, and its resume lets it fly on.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

#include <cmath>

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
    // Stops the bullet where it is, keeping its velocity, or lets it fly on.
    void Pause(bool isPause);

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnContact(const engine::Contact& contact) override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool paused = false;
    engine::Vec2 pausedVelocity{};
    // The right direction of the rotation `rightFor_`; a NaN angle matches no rotation, so the first push works
    // it out.
    engine::Vec3 rightFor_{NAN, NAN, NAN};
    engine::Vec3 right_{};
};

} // namespace game
