// Bricks of the three level sets: floor, wall and platform pieces on the
// 0.72 grid. Each is a plain item with a solid box on the "Ground" layer
// (the whole cell, but for platform pieces, whose slab fills the upper
// half), and snaps to the editor's grid while it is dragged there.
#include "content/catalogues/editor_catalogues.h"
#include "content/layers.h"
#include "content/templates/template_parts.h"
#include "content/templates/template_table.h"
#include "engine/core/game_object.h"
#include "engine/core/template_registry.h"
#include "game/editor/grid_object.h"
#include "game/objects/item.h"

#include <string>
#include <string_view>

namespace content
{

void RegisterBrickTemplates(engine::TemplateRegistry& templates)
{
    // The kinds the editor's brick palettes offer, for every level set.
    for (int set = 1; set <= LEVEL_SETS; ++set)
    {
        for (const char* kind : BrickKinds())
        {
            std::string path = BrickPath(set, kind);
            const bool slab = std::string_view(kind).starts_with("Platform");
            templates.Register(path, [path, slab](engine::GameObject& root) {
                root.SetLayer(LAYER_GROUND);
                AddSprite(root, path, 0);
                AddBox(root, slab ? engine::Vec2{CELL, CELL / 2.0f} : engine::Vec2{CELL, CELL},
                       slab ? engine::Vec2{0.0f, CELL / 4.0f} : engine::Vec2{});
                root.AddComponent<game::Item>().path = path;
                root.AddComponent<game::GridObject>();
            });
        }
    }
}

} // namespace content
