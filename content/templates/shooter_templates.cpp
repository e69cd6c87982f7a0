// Shooters and their bullets: the ceiling turret, the wall gun, the
// blow-gun, and the pooled bullet and dart. The shooters' animations fire
// (an event on the firing frame); each shooter makes its own pool of
// bullets from the bullet template when it starts.
#include "content/layers.h"
#include "content/templates/template_parts.h"
#include "content/templates/template_table.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/template_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/objects/blow_gun_controller.h"
#include "game/objects/bullet_controller.h"
#include "game/objects/gun_controller.h"
#include "game/objects/item.h"
#include "game/objects/shooting_trap.h"

namespace content
{
namespace
{
// A bullet that waits in a pool. It is built inactive: the pool activates
// it at a muzzle, and its shot sound plays each time that happens. It sits
// on the default layer, whose trigger meets bricks (they stop it), the
// character (it kills and flies on) and traps (nothing happens).
engine::Rigidbody& BuildBullet(engine::GameObject& root, const char* sprite, float drag)
{
    root.SetActive(false);
    root.SetLayer(engine::Layers::DEFAULT);
    AddSprite(root, sprite, 8);
    engine::Rigidbody::Def body;
    body.mass = 1.0f;
    body.gravityScale = 0.0f;
    // Drag sets the top speed the push accelerates it to: push / drag.
    body.linearDrag = drag;
    body.freezeRotation = true;
    body.continuous = true;
    auto& rb = root.AddComponent<engine::Rigidbody>(body);
    // The pool that makes the bullet hands its shot to the sound switch.
    AddSound(root, "sound/shoot").playOnAwake = true;
    return rb;
}
} // namespace

void RegisterShooterTemplates(engine::TemplateRegistry& templates)
{
    templates.Register("Bullets/Bullet", [](engine::GameObject& root) {
        engine::Rigidbody& rb = BuildBullet(root, "Traps/Bullet", 2.5f);
        engine::CircleCollider::Def head;
        head.radius = 0.08f;
        head.offset = {0.11f, 0.0f};
        head.isTrigger = true;
        root.AddComponent<engine::CircleCollider>(head);
        auto& bullet = root.AddComponent<game::BulletController>();
        // Pushed every frame for one 1/60 s step: up to 12 / 2.5 = 4.8 units a second.
        bullet.speed = 12.0f;
        bullet.controller = &rb;
    });

    templates.Register("Bullets/Dart", [](engine::GameObject& root) {
        engine::Rigidbody& rb = BuildBullet(root, "Traps/Dart", 2.5f);
        AddBox(root, {0.4f, 0.08f}, {0.02f, 0.0f}, true);
        auto& dart = root.AddComponent<game::BulletController>();
        dart.speed = 9.6f;
        dart.controller = &rb;
    });

    // The turret hangs from a ceiling: the placed object is the bracket (a
    // plain item), the head below it turns and fires. The head's contact
    // points sit on either side of the barrel's tip, so it stops turning
    // when the barrel would run into a brick.
    templates.Register("Traps/Turret", [](engine::GameObject& root) {
        root.SetLayer(LAYER_TRAP);
        AddSprite(root, "Traps/TurretMount", 6);
        root.AddComponent<game::Item>().path = "Traps/Turret";

        engine::GameObject& head = root.runtime().CreateObject("Head", &root);
        head.SetLayer(LAYER_TRAP);
        head.transform().SetLocalPosition({0.0f, -0.2f, 0.0f});
        head.transform().SetLocalEulerAngles({0.0f, 0.0f, 270.0f}); // pointing down
        AddSprite(head, "Traps/Turret", 5);
        AddAnimator(head, "anim/turret");
        auto& turret = head.AddComponent<game::ShootingTrap>();
        turret.bulletTemplate = {"Bullets/Bullet"};
        turret.bulletPosition = &AddPoint(head, "Muzzle", {0.58f, 0.0f}).transform();
        turret.leftCheck = &AddPoint(head, "LeftCheck", {0.56f, -0.12f}).transform();
        turret.rightCheck = &AddPoint(head, "RightCheck", {0.56f, 0.12f}).transform();
        turret.whatIsGround = 1u << LAYER_GROUND;
        turret.touchRadius = 0.05f;
        turret.speed = 2.5f;
        // The barrel of this art lies along the head's own x axis.
        turret.angleOffset = 0.0f;
    });

    templates.Register("Traps/Gun", [](engine::GameObject& root) {
        root.SetLayer(LAYER_TRAP);
        AddSprite(root, "Traps/Gun", 5);
        AddAnimator(root, "anim/gun");
        auto& gun = root.AddComponent<game::GunController>();
        gun.path = "Traps/Gun";
        gun.bulletTemplate = {"Bullets/Bullet"};
        gun.bulletPosition = &AddPoint(root, "Muzzle", {0.4f, 0.0f}).transform();
    });

    templates.Register("Traps/BlowGun", [](engine::GameObject& root) {
        root.SetLayer(LAYER_TRAP);
        AddSprite(root, "Traps/BlowGun", 5);
        AddAnimator(root, "anim/blow_gun");
        // The mask is the hazard; the tube is not.
        AddBox(root, {0.46f, 0.6f}, {-0.33f, -0.02f}, true);
        auto& blowGun = root.AddComponent<game::BlowGunController>();
        blowGun.path = "Traps/BlowGun";
        blowGun.effect = game::Trap::Effect::DEAD;
        blowGun.bulletTemplate = {"Bullets/Dart"};
        blowGun.bulletPosition = &AddPoint(root, "Muzzle", {0.42f, 0.0f}).transform();
        blowGun.poolSize = 3;
    });
}

} // namespace content
