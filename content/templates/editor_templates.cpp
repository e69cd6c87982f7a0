// The editor's own templates: the path handle every walking and flying trap
// gets while it is edited.
#include "content/layers.h"
#include "content/templates/template_parts.h"
#include "content/templates/template_table.h"
#include "engine/core/game_object.h"
#include "engine/core/template_registry.h"
#include "game/editor/target_controller.h"

namespace content
{

void RegisterEditorTemplates(engine::TemplateRegistry& templates)
{
    templates.Register("Editor/Target", [](engine::GameObject& root) {
        root.SetLayer(LAYER_UI);
        // Above every level object, so a press on it reaches the handle, not its trap.
        AddSprite(root, "Editor/Target", 40);
        AddBox(root, {0.72f, 0.72f}, {}, true);
        root.AddComponent<game::TargetController>();
    });
}

} // namespace content
