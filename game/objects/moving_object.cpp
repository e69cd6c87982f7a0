/*
 * Moves an object by one of two routes: a walker gets a velocity on its body, while a flier has
 * its position computed afresh from the accumulated time, so no drift builds up. The sign of the
 * local x scale is the shared facing: Start, the span check and ground contacts write it, and both
 * kinds of movement read it.
 */
#include "game/objects/moving_object.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"
#include "game/gameplay/game_manager.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
constexpr float PI = 3.14159265f;

float Sign(float v)
{
    return v >= 0.0f ? 1.0f : -1.0f;
}

float PingPong(float u)
{
    // Triangle wave for u from 0 up: 0 gives 0, 1 gives 1, 1.5 gives 0.5 and 2 gives 0 again.
    return 1.0f - std::fabs(std::fmod(u, 2.0f) - 1.0f);
}
} // namespace

void MovingObject::Start()
{
    Require(target, "target");
    if (!isFlying)
    {
        Require(rb2d, "rb2d"); // the walk is driven through the body
    }
    engine::Transform& t = transform();
    // Taken once, because the target is a child and its world position moves along with the
    // walker.
    targetLat = target ? target->position().x : t.position().x;
    engine::Vec3 e = t.eulerAngles();
    if (std::fabs(e.y - 180.0f) <= 0.2f)
    {
        // Move reads only the scale, so a half turn is converted into a negative x scale.
        t.SetEulerAngles({e.x, 0.0f, e.z});
        SetFacingRight(false);
    }
}

void MovingObject::Update()
{
    if (GameManager::GetState() != GameState::PLAYING)
    {
        return;
    }
    engine::Transform& t = transform();
    if (!isFlying)
    {
        Move(1.0f);
        float lo = std::min(startPosition.x, targetLat);
        float hi = std::max(startPosition.x, targetLat);
        float x = t.position().x;
        // Outside the span the facing is set, not toggled, so a walker still outside on the next
        // frame keeps heading back.
        if (lo > x)
        {
            SetFacingRight(true);
        }
        if (hi < x)
        {
            SetFacingRight(false);
        }
        return;
    }
    time += engine::Time::deltaTime();
    const float s = Sign(t.localScale().x);
    const engine::Vec3 T = target ? target->localPosition() : engine::Vec3{};
    switch (movingMode)
    {
    case Type::CIRCULAR: {
        engine::Vec3 h = T / 2.0f;
        float r = h.Length();
        engine::Vec3 around{r * std::cos(time + PI), r * std::sin(time + PI), 0.0f};
        // With T = (4, 0) and s = 1 the radius is 2, and the angle PI starts the circle at
        // startPosition; a full turn takes 2 PI seconds, whatever the speed.
        t.SetPosition(startPosition + (h + around) * s);
        break;
    }
    case Type::STRAIGHT:
        t.SetPosition(startPosition + T * (s * PingPong(time * speed)));
        break;
    case Type::NONE:
        break;
    }
}

void MovingObject::Move(float move)
{
    if (engine::Rigidbody* body = rb2d.get())
    {
        body->SetVelocity({Sign(transform().localScale().x) * move * speed, body->velocity().y});
    }
}

void MovingObject::SetFacingRight(bool isRight)
{
    engine::Vec3 scale = transform().localScale();
    float x = std::fabs(scale.x);
    transform().SetLocalScale({isRight ? x : -x, scale.y, scale.z});
}

void MovingObject::Flip()
{
    engine::Vec3 scale = transform().localScale();
    transform().SetLocalScale({-scale.x, scale.y, scale.z});
}

void MovingObject::OnContact(const engine::Contact& contact)
{
    const engine::Collider* other = contact.otherCollider;
    if (other && !other->isTrigger() && other->gameObject().layer() == engine::Layers::NameToLayer("Ground"))
    {
        Flip();
    }
}

} // namespace game
