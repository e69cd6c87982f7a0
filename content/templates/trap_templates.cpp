// Traps: spikes (death), fire (death by fire) and the bomb. Their resource
// paths are "Traps/" and the template's name, as the trap palette writes.
#include "content/layers.h"
#include "content/templates/template_parts.h"
#include "content/templates/template_table.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/template_registry.h"
#include "engine/physics/circle_collider.h"
#include "game/objects/explode.h"
#include "game/objects/trap.h"

namespace content
{

void RegisterTrapTemplates(engine::TemplateRegistry& templates)
{
    templates.Register("Traps/Spike", [](engine::GameObject& root) {
        root.SetLayer(LAYER_TRAP);
        AddSprite(root, "Traps/Spike", 5);
        // The points, not the base plate, kill.
        AddBox(root, {0.56f, 0.34f}, {0.0f, -0.14f}, true);
        auto& trap = root.AddComponent<game::Trap>();
        trap.path = "Traps/Spike";
        trap.effect = game::Trap::Effect::DEAD;
    });
    templates.Register("Traps/Fire", [](engine::GameObject& root) {
        root.SetLayer(LAYER_TRAP);
        AddSprite(root, "Traps/Fire", 5);
        AddAnimator(root, "anim/fire");
        AddBox(root, {0.46f, 0.7f}, {0.0f, -0.16f}, true);
        auto& trap = root.AddComponent<game::Trap>();
        trap.path = "Traps/Fire";
        trap.effect = game::Trap::Effect::BURN;
    });
    templates.Register("Traps/Bomb", [](engine::GameObject& root) {
        root.SetLayer(LAYER_TRAP);
        AddSprite(root, "Traps/Bomb", 6);
        engine::CircleCollider::Def circle;
        circle.radius = 0.3f;
        circle.isTrigger = true;
        root.AddComponent<engine::CircleCollider>(circle);
        // Disabled until the character touches the bomb; resuming the game
        // must not start it, so pausing leaves this animator alone.
        auto& explosion = AddAnimator(root, "anim/bomb", false);
        auto& bomb = root.AddComponent<game::Explode>();
        bomb.path = "Traps/Bomb";
        bomb.effect = game::Trap::Effect::BURN;
        bomb.isDisableAnimatorOnPause = false;
        bomb.animator = &explosion;
    });
}

} // namespace content
