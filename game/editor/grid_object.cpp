/*
 * Moves a dragged object to the grid cell under the pointer, keeping its z. The pointer's world
 * position becomes a cell, and the cell becomes a place that allows for the object's size and
 * offset.
 */
#include "game/editor/grid_object.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/editor/editor_pointer.h"
#include "game/editor/grid_system.h"

namespace game
{

void GridObject::Start()
{
    if (!gridSystem)
    {
        if (engine::GameObject* grid = engine::FindObject("GridSystem"))
        {
            gridSystem = grid->GetComponent<GridSystem>();
        }
    }
}

bool GridObject::Snaps() const
{
    // The grid computes the size that GetCoordinates clamps against in its own Start, so no
    // snapping happens before that.
    return isActiveAndEnabled() && gridSystem && gridSystem->started();
}

void GridObject::OnPointerDrag()
{
    if (!Snaps() || EditorPointer::IsOverUi())
    {
        return;
    }
    const engine::Vec3 pointer = EditorPointer::WorldPosition();
    const engine::Vec2 cell = gridSystem->GetCoordinates({pointer.x, pointer.y});
    const engine::Vec2 q = gridSystem->GetPosition(cell, size, offset);
    transform().SetPosition({q.x, q.y, transform().position().z});
}

} // namespace game
