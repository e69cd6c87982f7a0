// Walking traps: the patrolling beetle the editor places ("Traps/Walker"),
// and a saw blade that rolls along a stretch of floor, a mover configured
// wholly here ("Traps/RollingSaw").
//
// Both are dynamic bodies whose hazard is a trigger on the trap layer. The
// solid part that stands on (or rolls along) the bricks sits on a child on
// the default layer: the trap layer does not meet the ground, and the
// walker's probe ray must not see the walker itself.
#include "content/layers.h"
#include "content/templates/template_parts.h"
#include "content/templates/template_table.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/template_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/objects/moving_object.h"
#include "game/objects/moving_trap.h"

namespace content
{
namespace
{
// The rolling saw of level 18 rolls between x -2.52 (where it starts) and
// its target 4.32 to the right, just clear of the floor (top at y -2.88);
// a brick in its way sends it back early.
constexpr engine::Vec3 ROLLING_SAW_START{-2.52f, -2.58f, 0.0f};
constexpr engine::Vec2 ROLLING_SAW_TARGET{4.32f, 0.0f};

engine::GameObject& AddSolidPart(engine::GameObject& root, const char* name)
{
    engine::GameObject& part = root.runtime().CreateObject(name, &root);
    part.SetLayer(engine::Layers::DEFAULT);
    return part;
}
} // namespace

void RegisterWalkerTemplates(engine::TemplateRegistry& templates)
{
    templates.Register("Traps/Walker", [](engine::GameObject& root) {
        root.SetLayer(LAYER_TRAP);
        AddSprite(root, "Traps/WalkerWalk", 6);
        auto& anim = AddAnimator(root, "anim/walker");
        engine::Rigidbody::Def body;
        body.mass = 4.0f;
        body.freezeRotation = true;
        auto& rb = root.AddComponent<engine::Rigidbody>(body);
        // The spiky dome kills; the feet are a circle, which rolls over the
        // seams between bricks where a box would catch.
        AddBox(root, {0.64f, 0.5f}, {0.0f, -0.08f}, true);
        engine::CircleCollider::Def foot;
        foot.radius = 0.22f;
        foot.offset = {0.0f, -0.14f};
        foot.friction = 0.2f;
        AddSolidPart(root, "Feet").AddComponent<engine::CircleCollider>(foot);

        auto& walker = root.AddComponent<game::MovingTrap>();
        walker.path = "Traps/Walker";
        walker.effect = game::Trap::Effect::DEAD;
        walker.rb = &rb;
        walker.animator = &anim;
        // Velocity is speed x frame time: 54 / 60 = 0.9 units a second.
        walker.speed = 54.0f;
        walker.grounds = 1u << LAYER_GROUND;
    });

    templates.Register("Traps/RollingSaw", [](engine::GameObject& root) {
        root.SetLayer(LAYER_TRAP);
        root.transform().SetPosition(ROLLING_SAW_START);
        engine::Rigidbody::Def body;
        body.mass = 2.0f;
        body.gravityScale = 0.0f; // it rolls just above the floor, never on it
        body.freezeRotation = true;
        auto& rb = root.AddComponent<engine::Rigidbody>(body);
        engine::CircleCollider::Def blade;
        blade.radius = 0.3f;
        blade.isTrigger = true;
        root.AddComponent<engine::CircleCollider>(blade);
        engine::CircleCollider::Def hub;
        hub.radius = 0.26f;
        hub.friction = 0.0f;
        AddSolidPart(root, "Hub").AddComponent<engine::CircleCollider>(hub);
        engine::GameObject& picture = root.runtime().CreateObject("Blade", &root);
        picture.transform().SetLocalScale({0.62f, 0.62f, 1.0f});
        AddSprite(picture, "Traps/Saw", 6);
        AddAnimator(picture, "anim/saw");

        auto& saw = root.AddComponent<game::MovingObject>();
        saw.path = "Traps/RollingSaw";
        saw.effect = game::Trap::Effect::DEAD;
        saw.rb2d = &rb;
        saw.isFlying = false;
        saw.movingMode = game::MovingObject::Type::NONE;
        saw.speed = 1.4f;
        saw.startPosition = ROLLING_SAW_START;
        saw.target = &AddPoint(root, "Target", ROLLING_SAW_TARGET).transform();
    });
}

} // namespace content
