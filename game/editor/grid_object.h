#pragma once
// Makes a placed object snap to the editor's grid while it is dragged. In a
// scene without a "GridSystem" object (the play scene) it does nothing.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace game
{

class GridSystem;

class GridObject : public engine::Behaviour
{
  public:
    // Template configuration: the grid (found by name when not set), the
    // object's extent in cells and a shift added to the snapped place.
    engine::Ref<GridSystem> gridSystem;
    engine::Vec2 size{1.0f, 1.0f};
    engine::Vec2 offset;

    // Whether a drag of the object snaps (there is a grid to snap to).
    bool Snaps() const;

    void Start() override;
    void OnPointerDrag() override;
};

} // namespace game
