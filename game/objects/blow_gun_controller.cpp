/*
 * Publishes "Fire" on construction and makes the pool in Start; each "Fire" then launches one
 * bullet, or none before Start or when the pool gives none.
 */
#include "game/objects/blow_gun_controller.h"

namespace game
{

BlowGunController::BlowGunController()
{
    Publish("Fire", [this] { Fire(); });
}

void BlowGunController::Start()
{
    Require(bulletPosition, "bulletPosition");
    Require(static_cast<bool>(bulletTemplate), "bulletTemplate");
    bulletPool.emplace(poolSize, bulletTemplate);
}

void BlowGunController::Fire()
{
    if (!bulletPool)
    {
        return;
    }
    if (BulletController* bullet = bulletPool->Get())
    {
        bullet->Create(bulletPosition);
    }
}

} // namespace game
