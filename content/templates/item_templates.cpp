// The goal and scenery objects every level holds: the door the character
// comes out of and the treasure it runs to.
#include "content/layers.h"
#include "content/templates/template_parts.h"
#include "content/templates/template_table.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/template_registry.h"
#include "game/objects/door.h"
#include "game/objects/treasure.h"

namespace content
{

void RegisterItemTemplates(engine::TemplateRegistry& templates)
{
    templates.Register("Items/Door", [](engine::GameObject& root) {
        root.SetLayer(LAYER_ITEM);
        AddSprite(root, "Items/Door", -5);
        auto& anim = AddAnimator(root, "anim/door");
        auto& door = root.AddComponent<game::Door>();
        door.path = "Items/Door";
        door.animator = &anim;
    });
    templates.Register("Items/Treasure", [](engine::GameObject& root) {
        root.SetLayer(LAYER_ITEM);
        AddSprite(root, "Items/TreasureIdle", 4);
        AddBox(root, {0.8f, 0.7f}, {0.0f, -0.2f}, true);
        // Kept still until the character reaches it.
        auto& anim = AddAnimator(root, "anim/treasure", false);
        auto& sound = AddSound(root, "sound/treasure");
        auto& treasure = root.AddComponent<game::Treasure>();
        treasure.path = "Items/Treasure";
        treasure.animator = &anim;
        treasure.haveSound = true;
        treasure.sound = &sound;
        treasure.customSoundLength = 3.0f;
    });
}

} // namespace content
