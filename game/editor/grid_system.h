#pragma once
// The editor's grid of cells, centred on its object ("GridSystem"): objects
// that carry a GridObject snap to the cell under the finger while dragged.
// Cell (0, 0) is the bottom-left one; columns grow right, rows up.
#include "engine/core/behaviour.h"
#include "engine/core/vec.h"

namespace game
{

class GridSystem : public engine::Behaviour
{
  public:
    // Scene configuration.
    int width = 14;
    int height = 8;
    engine::Vec2 cellSize{0.72f, 0.72f};

    // The cell (column, row) under a world position; outside the grid, the nearest border cell.
    engine::Vec2 GetCoordinates(engine::Vec2 pos) const;
    // The world position of an object of `size` cells whose lower-left cell is `coord`.
    engine::Vec2 GetPosition(engine::Vec2 coord, engine::Vec2 size, engine::Vec2 offset) const;
    void CalculateCellSize(engine::Vec2 boundarySize);
    engine::Vec2 size() const
    {
        return size_;
    }

    void Start() override;

  private:
    engine::Vec2 size_;
};

} // namespace game
