#pragma once
// A fixed blow-gun: a trap (touching it delivers its effect) that shoots
// darts from its pool whenever its animation raises "Fire". Like the gun it
// is not registered with the game manager's items, and the game's pause
// stops it and its darts.
#include "engine/core/template_registry.h"
#include "game/objects/bullet_controller.h"
#include "game/objects/object_pool.h"
#include "game/objects/trap.h"

#include <cstdint>
#include <optional>

namespace engine
{
class Transform;
}

namespace game
{

class BlowGunController : public Trap
{
  public:
    // Template configuration.
    engine::Transform* bulletPosition = nullptr; // the muzzle
    engine::TemplateRef bulletTemplate;
    int32_t poolSize = 5;

    BlowGunController();
    // Makes the pool; replaces the item's start, so the blow-gun does not register.
    void Start() override;
    // Raised by the blow-gun's animation.
    void Fire();

  private:
    std::optional<ObjectPool<BulletController>> bulletPool;
};

} // namespace game
