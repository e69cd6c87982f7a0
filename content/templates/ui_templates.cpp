// Overlays made as templates: the first-play tutorial.
#include "content/layers.h"
#include "content/scenes/scene_parts.h"
#include "content/templates/template_parts.h"
#include "content/templates/template_table.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/template_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_element.h"
#include "game/ui/tutorial_dialog.h"

namespace content
{

void RegisterUiTemplates(engine::TemplateRegistry& templates)
{
    templates.Register("UI/Tutorial", [](engine::GameObject& root) {
        engine::Runtime& rt = root.runtime();
        root.SetLayer(LAYER_UI);
        auto& tutorial = root.AddComponent<game::TutorialDialog>();
        engine::GameObject& veil = rt.CreateObject("Veil", &root);
        veil.transform().SetLocalScale({8.0f, 4.5f, 1.0f});
        auto& sprite = AddSprite(veil, "UI/PanelDark", UI_ORDER + 20);
        sprite.color = {1.0f, 1.0f, 1.0f, 0.6f};
        // A tap anywhere ends the tutorial.
        auto& catcher = veil.AddComponent<engine::UiElement>();
        catcher.size = {1.6f, 1.6f};
        catcher.onClick.push_back([t = &tutorial] { t->Finish(); });
        MakeText(rt, &root, "Line1", "The runner runs by itself.", {0.0f, 0.9f}, 40.0f, engine::Color::White(),
                 UI_ORDER + 21);
        MakeText(rt, &root, "Line2", "Tap to jump. Tap against a wall to jump off it.", {0.0f, 0.1f}, 34.0f,
                 engine::Color::White(), UI_ORDER + 21);
        MakeText(rt, &root, "Line3", "Reach the treasure. Tap to start!", {0.0f, -0.8f}, 34.0f,
                 engine::Color{1.0f, 0.85f, 0.3f, 1.0f}, UI_ORDER + 21);
    });
}

} // namespace content
