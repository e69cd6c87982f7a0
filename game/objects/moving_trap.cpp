/*
 * Walks a trap by setting its body's velocity, and splits a turn into two halves: Turn, called by
 * the obstacle ray or the patrol check, raises the animator flag and isTurning, and Flip,
 * published by name, later reverses the direction and clears both. The distance must be loaded
 * before Start, which derives the patrol ends from it.
 */
#include "game/objects/moving_trap.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_data.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
constexpr const char* FLIP = "Flip";

float Sign(float v)
{
    return v >= 0.0f ? 1.0f : -1.0f;
}
} // namespace

MovingTrap::MovingTrap()
{
    Publish("Flip", [this] { Flip(); });
}

void MovingTrap::LoadAditionalData(const LevelObjectData& data)
{
    distance = data.target.x;
}

void MovingTrap::Start()
{
    Require(rb, "rb");
    Require(animator, "animator");
    engine::Transform& t = transform();
    if (std::fabs(t.eulerAngles().y - 180.0f) <= 0.5f)
    {
        // The editor's mirrored placement: face left with the turn cleared.
        t.SetEulerAngles({0.0f, 0.0f, 0.0f});
        // Done before the sign is read below, since Flip negates the x scale that decides on which
        // side the patrol lies.
        Flip();
    }
    // At x = 10 with distance 4, a negative scale gives -4 and a patrol from 6 to 10.
    distance *= Sign(t.localScale().x);
    float x = t.position().x;
    startPoint = std::min(x, x + distance);
    endPoint = std::max(x, x + distance);
}

void MovingTrap::Update()
{
    if (GameManager::GetState() == GameState::PLAYING)
    {
        Move();
    }
    HitCheck();
    if (!freeMove)
    {
        Check();
    }
}

void MovingTrap::Move()
{
    if (engine::Rigidbody* body = rb.get())
    {
        body->SetVelocity({speed * engine::Time::deltaTime() * static_cast<float>(isFaceRight), body->velocity().y});
    }
}

void MovingTrap::HitCheck()
{
    engine::Vec3 p = transform().position();
    if (engine::Physics::RaycastAny({p.x, p.y}, {static_cast<float>(isFaceRight), 0.0f}, 1.0f, grounds))
    {
        Turn();
    }
}

void MovingTrap::Check()
{
    if (isTurning)
    {
        return;
    }
    float x = transform().position().x;
    // The direction is tested too: after a flip at x = 10.1, past an end of 10, the trap is still
    // outside but already heading back, and must not turn again.
    if ((x < startPoint && isFaceRight == -1) || (x > endPoint && isFaceRight == 1))
    {
        Turn();
    }
}

void MovingTrap::Turn()
{
    isTurning = true;
    if (engine::Rigidbody* body = rb.get())
    {
        body->SetVelocity({0.0f, 0.0f});
    }
    if (engine::Animator* a = animator.get())
    {
        a->SetBool(FLIP, true);
    }
}

void MovingTrap::Flip()
{
    isFaceRight = -isFaceRight;
    engine::Vec3 scale = transform().localScale();
    transform().SetLocalScale({-scale.x, scale.y, scale.z});
    isTurning = false;
    if (engine::Animator* a = animator.get())
    {
        a->SetBool(FLIP, false);
    }
}

} // namespace game
