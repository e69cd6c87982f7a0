// Traps: spikes (death), fire (death by fire) and the bomb, with the looks
// of the snow and lava sets: ice shards, icicles that hang from a brick, and
// fire from a lava vent. Their resource paths are "Traps/" and the
// template's name, as the trap palette writes.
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
    // The points, not the base plate, kill: the lower part of the cell for
    // spikes standing on a floor, the upper part for icicles hanging under a brick.
    const auto spikes = [&templates](const char* path, float pointsY) {
        templates.Register(path, [path, pointsY](engine::GameObject& root) {
            root.SetLayer(LAYER_TRAP);
            AddSprite(root, path, 5);
            AddBox(root, {0.56f, 0.34f}, {0.0f, pointsY}, true);
            auto& trap = root.AddComponent<game::Trap>();
            trap.path = path;
            trap.effect = game::Trap::Effect::DEAD;
        });
    };
    spikes("Traps/Spike", -0.14f);
    spikes("Traps/IceSpike", -0.14f);
    spikes("Traps/Icicle", 0.14f);
    const auto fire = [&templates](const char* path, const char* animator) {
        templates.Register(path, [path, animator](engine::GameObject& root) {
            root.SetLayer(LAYER_TRAP);
            AddSprite(root, path, 5);
            AddAnimator(root, animator);
            AddBox(root, {0.46f, 0.7f}, {0.0f, -0.16f}, true);
            auto& trap = root.AddComponent<game::Trap>();
            trap.path = path;
            trap.effect = game::Trap::Effect::BURN;
        });
    };
    fire("Traps/Fire", "anim/fire");
    fire("Traps/LavaFire", "anim/lava_fire");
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
