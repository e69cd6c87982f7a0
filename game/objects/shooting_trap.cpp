/*
 * Aims a turret by easing its z angle towards the player, and fires pooled bullets when the
 * animation event arrives. Update drives the aim and AnimationEvent the shots; they meet only in
 * the transform, with which the muzzle turns. Init must have built the pool before a shot can
 * leave.
 */
#include "game/objects/shooting_trap.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/gameplay/game_manager.h"
#include "game/player/player_controller.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
constexpr float RAD_TO_DEG = 57.29578f;
}

bool ShootingTrap::isFaceRight() const
{
    const engine::Transform& t = transform();
    // Two mirrorings cancel out: a negative scale together with a half turn yields false.
    return (t.localScale().x < 0.0f) != (std::fabs(t.eulerAngles().y) > 179.0f);
}

bool ShootingTrap::Touches(const engine::Transform* point, engine::CircleProbeMemo& memo) const
{
    if (!point)
    {
        return false;
    }
    engine::Vec3 p = point->position();
    return engine::Physics::OverlapCircleAny({p.x, p.y}, touchRadius, whatIsGround, true, &gameObject(), &memo);
}

bool ShootingTrap::isTouchLeft() const
{
    return Touches(leftCheck, leftProbe_);
}

bool ShootingTrap::isToucgRight() const
{
    return Touches(rightCheck, rightProbe_);
}

void ShootingTrap::Init()
{
    // Init runs once, from the item's Start.
    Require(bulletPosition, "bulletPosition");
    Require(static_cast<bool>(bulletTemplate), "bulletTemplate");
    Require(leftCheck, "leftCheck");
    Require(rightCheck, "rightCheck");
    bulletPool.emplace(poolSize, bulletTemplate);
}

void ShootingTrap::Update()
{
    if (GameManager::GetState() == GameState::PLAYING)
    {
        LockOnTarget();
    }
}

void ShootingTrap::AnimationEvent()
{
    if (!bulletPool)
    {
        return;
    }
    if (BulletController* bullet = bulletPool->Get())
    {
        // When all the members are active, Get hands out the one at its cursor again, so a bullet
        // still in use can be taken back.
        bullet->Create(bulletPosition);
    }
}

void ShootingTrap::LockOnTarget()
{
    PlayerController* player = GameManager::GetPlayer();
    if (!player)
    {
        return;
    }
    engine::Vec3 p = player->transform().position();
    engine::Vec3 t = transform().position();
    if (t.y < p.y)
    {
        return; // the character is higher than the turret
    }
    engine::Vec3 d = p - t;
    engine::Vec3 e = transform().eulerAngles();
    float phi;
    if (isFaceRight())
    {
        // A player at d = (3, -3) gives atan(1) = 45 degrees, hence -135; one straight below gives
        // -90.
        phi = std::atan(-d.x / d.y) * -RAD_TO_DEG - 90.0f;
    }
    else
    {
        phi = (d.x <= 0.0f ? 180.0f : 0.0f) + std::atan(d.y / d.x) * RAD_TO_DEG - e.y * 0.5f;
    }
    if (!std::isfinite(phi))
    {
        return; // the character stands on the pivot: no direction to aim at
    }
    float goal = phi - angleOffset;
    // The shorter way from the current angle to the goal.
    float delta = std::fmod(goal - e.z, 360.0f);
    // fmod keeps the sign of its dividend: from 200 to -111 it gives -311, which becomes 49.
    if (delta < 0.0f)
    {
        delta += 360.0f;
    }
    // A difference of 290 becomes -70, so the turn never exceeds half a circle.
    if (delta > 180.0f)
    {
        delta -= 360.0f;
    }
    // The clamp keeps a long frame from overshooting the goal; at speed 1, a frame of 0.02 seconds
    // covers 2% of the remaining angle.
    float z = e.z + delta * std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
    bool blocked = z < e.z ? isTouchLeft() : isToucgRight();
    transform().SetEulerAngles({e.x, e.y, blocked ? e.z : z});
}

} // namespace game
