/*
 * Start makes the bullet pool, and each animation event launches one bullet from it, or none when
 * the pool is not made or gives none.
 */
#include "game/objects/gun_controller.h"

namespace game
{

void GunController::Start()
{
    Require(bulletPosition, "bulletPosition");
    Require(static_cast<bool>(bulletTemplate), "bulletTemplate");
    bulletPool.emplace(poolSize, bulletTemplate);
}

void GunController::AnimationEvent()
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
