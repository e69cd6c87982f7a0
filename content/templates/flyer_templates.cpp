// Flying traps: the bat and the saw blade that fly the path the level gives
// them ("Traps/Bat", "Traps/Saw"), and a bat that circles a place of its own
// ("Traps/SwoopingBat", a mover configured wholly here). The path sets their
// place every frame, so their bodies are kinematic; the hazard is a trigger.
#include "content/layers.h"
#include "content/templates/template_parts.h"
#include "content/templates/template_table.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/template_registry.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/objects/flying_trap.h"
#include "game/objects/moving_object.h"

namespace content
{
namespace
{
// The swooping bat of level 18 circles counter-clockwise, starting at the
// left of its circle: centre 0.72 right of the start, radius 0.72.
constexpr engine::Vec3 SWOOPING_BAT_START{2.52f, -1.96f, 0.0f};
constexpr engine::Vec2 SWOOPING_BAT_TARGET{1.44f, 0.0f};

engine::Rigidbody& AddKinematicBody(engine::GameObject& root)
{
    engine::Rigidbody::Def body;
    body.type = engine::Rigidbody::Type::KINEMATIC;
    return root.AddComponent<engine::Rigidbody>(body);
}

void AddHazardCircle(engine::GameObject& root, float radius, engine::Vec2 offset = {})
{
    engine::CircleCollider::Def def;
    def.radius = radius;
    def.offset = offset;
    def.isTrigger = true;
    root.AddComponent<engine::CircleCollider>(def);
}

engine::Rigidbody& BuildBat(engine::GameObject& root)
{
    root.SetLayer(LAYER_TRAP);
    AddSprite(root, "Traps/Bat", 7);
    AddAnimator(root, "anim/bat");
    engine::Rigidbody& body = AddKinematicBody(root);
    // The body between the wings.
    AddHazardCircle(root, 0.2f, {0.0f, -0.04f});
    return body;
}
} // namespace

void RegisterFlyerTemplates(engine::TemplateRegistry& templates)
{
    templates.Register("Traps/Bat", [](engine::GameObject& root) {
        BuildBat(root);
        auto& bat = root.AddComponent<game::FlyingTrap>();
        bat.path = "Traps/Bat";
        bat.effect = game::Trap::Effect::DEAD;
        bat.speed = 1.2f;
    });

    templates.Register("Traps/Saw", [](engine::GameObject& root) {
        root.SetLayer(LAYER_TRAP);
        AddKinematicBody(root);
        AddHazardCircle(root, 0.3f);
        // The picture on a child: the flight sets the root's horizontal
        // scale to exactly +1 or -1, so the blade's size lives below it.
        engine::GameObject& picture = root.runtime().CreateObject("Blade", &root);
        picture.transform().SetLocalScale({0.7f, 0.7f, 1.0f});
        AddSprite(picture, "Traps/Saw", 7);
        AddAnimator(picture, "anim/saw");
        auto& saw = root.AddComponent<game::FlyingTrap>();
        saw.path = "Traps/Saw";
        saw.effect = game::Trap::Effect::DEAD;
        saw.speed = 1.6f;
    });

    templates.Register("Traps/SwoopingBat", [](engine::GameObject& root) {
        engine::Rigidbody& body = BuildBat(root);
        root.transform().SetPosition(SWOOPING_BAT_START);
        auto& bat = root.AddComponent<game::MovingObject>();
        bat.rb2d = &body;
        bat.path = "Traps/SwoopingBat";
        bat.effect = game::Trap::Effect::DEAD;
        bat.isFlying = true;
        bat.movingMode = game::MovingObject::Type::CIRCULAR;
        bat.startPosition = SWOOPING_BAT_START;
        bat.target = &AddPoint(root, "Target", SWOOPING_BAT_TARGET).transform();
    });
}

} // namespace content
