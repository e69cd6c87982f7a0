#pragma once
// The turret: while the game is playing it turns towards the character
// below it, unless a contact point on the side it turns towards touches the
// ground; its animation fires from the muzzle with bullets of its own pool.
// It starts as an item (registered with the game manager, so its animation
// stops when the game pauses); its pool is made in Init.
#include "engine/core/template_registry.h"
#include "engine/physics/physics.h"
#include "game/objects/bullet_controller.h"
#include "game/objects/item.h"
#include "game/objects/object_pool.h"

#include <cstdint>
#include <optional>

namespace engine
{
class Transform;
} // namespace engine

namespace game
{

class ShootingTrap : public Item
{
  public:
    // Template configuration.
    engine::Transform* bulletPosition = nullptr; // the muzzle; turns with the turret
    engine::TemplateRef bulletTemplate;
    float speed = 1.0f;                      // turning rate factor of the aim
    engine::Transform* leftCheck = nullptr;  // stops turning towards smaller angles
    engine::Transform* rightCheck = nullptr; // stops turning towards larger angles
    uint32_t whatIsGround = 0;
    float touchRadius = 0.01f;
    float angleOffset = -24.0f; // degrees taken off the aiming angle

    // Mirrored by a negative x scale or by a half turn about y, not by both.
    bool isFaceRight() const;
    // A ground collider of another object overlaps the contact point.
    bool isTouchLeft() const;
    bool isToucgRight() const;

    void Update() override;
    // Raised by the firing frame of the turret's animation.
    void AnimationEvent() override;

  protected:
    void Init() override;

  private:
    void LockOnTarget();
    bool Touches(const engine::Transform* point, engine::CircleProbeMemo& memo) const;

    std::optional<ObjectPool<BulletController>> bulletPool;
    int32_t poolSize = 3;
    // Each contact point is probed at about the same place frame after frame: its memo makes a repeat nearly free.
    mutable engine::CircleProbeMemo leftProbe_;
    mutable engine::CircleProbeMemo rightProbe_;
};

} // namespace game
