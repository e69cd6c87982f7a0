// Bricks of the three level sets: floor, wall and platform pieces on the
// 0.72 grid. Each is a plain item with a solid box on the "Ground" layer,
// and snaps to the editor's grid while it is dragged there.
#include "content/layers.h"
#include "content/templates/template_parts.h"
#include "content/templates/template_table.h"
#include "engine/core/game_object.h"
#include "engine/core/template_registry.h"
#include "game/editor/grid_object.h"
#include "game/objects/item.h"

#include <string>

namespace content
{

void RegisterBrickTemplates(engine::TemplateRegistry& templates)
{
    static const char* const KINDS[] = {"Block",          "Floor",         "FloorLeft",   "FloorRight",
                                        "Ground",         "GroundLeft",    "GroundRight", "PlatformLeft",
                                        "PlatformMiddle", "PlatformRight", "Wall"};
    for (int set = 1; set <= 3; ++set)
    {
        for (const char* kind : KINDS)
        {
            std::string path = "Bricks/Level" + std::to_string(set) + "/" + kind;
            templates.Register(path, [path](engine::GameObject& root) {
                root.SetLayer(LAYER_GROUND);
                AddSprite(root, path, 0);
                AddBox(root, {CELL, CELL});
                root.AddComponent<game::Item>().path = path;
                root.AddComponent<game::GridObject>();
            });
        }
    }
}

} // namespace content
