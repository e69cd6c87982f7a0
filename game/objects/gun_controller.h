#pragma once
// A fixed gun. It never decides when to fire: each shot is an event of its
// own animation, which takes the next bullet of its pool to the muzzle. It
// is not registered with the game manager's items, so it fires from the
// scene's start on; the game's pause stops its animation with its bullets.
#include "engine/core/template_registry.h"
#include "game/objects/bullet_controller.h"
#include "game/objects/item.h"
#include "game/objects/object_pool.h"

#include <cstdint>
#include <optional>

namespace engine
{
class Transform;
}

namespace game
{

class GunController : public Item
{
  public:
    // Template configuration.
    engine::Transform* bulletPosition = nullptr; // the muzzle
    engine::TemplateRef bulletTemplate;

    // Makes the pool; replaces the item's start, so the gun does not register.
    void Start() override;
    // Raised by the firing frame of the gun's animation.
    void AnimationEvent() override;

  private:
    std::optional<ObjectPool<BulletController>> bulletPool;
    int32_t poolSize = 3;
};

} // namespace game
