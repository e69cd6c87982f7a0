#include "game/objects/bullet_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"
#include "game/gameplay/game_manager.h"
#include "game/objects/trap.h"
#include "game/player/player_controller.h"

#include <cmath>
#include <cstring>

namespace game
{
namespace
{
// Equal to the bit, so a turn by a signed zero still counts as a turn.
bool SameBits(engine::Vec3 a, engine::Vec3 b)
{
    // memcmp rather than std::bit_cast, which the browser build's library lacks.
    const float av[3] = {a.x, a.y, a.z};
    const float bv[3] = {b.x, b.y, b.z};
    return std::memcmp(av, bv, sizeof av) == 0;
}
} // namespace

void BulletController::Start()
{
    Require(controller, "controller");
}

void BulletController::Create(engine::Transform* bullet)
{
    if (!bullet)
    {
        engine::Log::Error("Bullet '" + gameObject().name() + "': no muzzle to start from");
        return;
    }
    transform().SetPosition(bullet->position());
    engine::Vec3 e = bullet->eulerAngles();
    if (std::fabs(e.y - 180.0f) <= 2.0f)
    {
        // A mirrored shooter: the same right direction without the mirror.
        transform().SetEulerAngles({e.x, 0.0f, e.y - e.z});
    }
    else
    {
        transform().SetEulerAngles(e);
    }
    gameObject().SetActive(true);
}

void BulletController::Shoot()
{
    engine::Rigidbody* body = controller.get();
    if (!body)
    {
        return;
    }
    // The direction is worked out again only when the bullet has turned (a shot, a knock in flight).
    const engine::Vec3 e = transform().eulerAngles();
    if (!SameBits(e, rightFor_))
    {
        rightFor_ = e;
        right_ = engine::Affine::Rotation(e).ApplyLinear({1.0f, 0.0f, 0.0f});
    }
    body->AddForce({speed * right_.x, speed * right_.y});
}

void BulletController::Pause(bool isPause)
{
    engine::Rigidbody* body = controller.get();
    if (!body || isPause == paused)
    {
        return;
    }
    paused = isPause;
    if (isPause)
    {
        pausedVelocity = body->velocity();
        body->SetVelocity({0.0f, 0.0f});
    }
    body->SetKinematic(isPause);
    if (!isPause)
    {
        body->SetVelocity(pausedVelocity);
    }
}

void BulletController::Update()
{
    if (!paused)
    {
        Shoot();
    }
}

void BulletController::OnDisable()
{
    // Back in the pool: the next shot starts it flying, never stopped.
    Pause(false);
}

void BulletController::OnContact(const engine::Contact& contact)
{
    (void)contact;
    gameObject().SetActive(false);
}

void BulletController::OnTriggerEnter(engine::Collider& other)
{
    engine::GameObject& hit = other.gameObject();
    if (hit.layer() == engine::Layers::NameToLayer("Ground"))
    {
        gameObject().SetActive(false);
        return;
    }
    PlayerController* player = GameManager::GetPlayer();
    if (player && &hit == &player->gameObject())
    {
        // The bullet goes on through the character.
        hit.Deliver("Dead", static_cast<int>(Trap::Effect::DEAD), true);
    }
}

} // namespace game
