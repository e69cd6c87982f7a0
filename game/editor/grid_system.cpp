/*
 * Converts between world positions and cells of a grid centred on its object. Start must run
 * first, since GetCoordinates relies on the size_ it computes.
 */
#include "game/editor/grid_system.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
float Sign(float v)
{
    return v >= 0.0f ? 1.0f : -1.0f;
}
} // namespace

void GridSystem::Start()
{
    size_ = {cellSize.x * static_cast<float>(width), cellSize.y * static_cast<float>(height)};
}

void GridSystem::CalculateCellSize(engine::Vec2 boundarySize)
{
    cellSize = {boundarySize.x / static_cast<float>(width), boundarySize.y / static_cast<float>(height)};
}

// With the default 14 columns of 0.72 the grid is 10.08 wide. A point 1.0 right of the centre lies
// 6.04 from the left edge, and 6.04 / 0.72 truncates to column 8.
engine::Vec2 GridSystem::GetCoordinates(engine::Vec2 pos) const
{
    const engine::Vec3 origin = transform().position();
    engine::Vec2 d{pos.x - origin.x, pos.y - origin.y};
    if (std::fabs(d.x) > size_.x / 2.0f)
    {
        d.x = Sign(d.x) * size_.x / 2.0f;
    }
    if (std::fabs(d.y) > size_.y / 2.0f)
    {
        d.y = Sign(d.y) * size_.y / 2.0f;
    }
    const engine::Vec2 c{d.x + size_.x / 2.0f, d.y + size_.y / 2.0f};
    // A point on the right edge gives 10.08 / 0.72 = 14, one past the last column, hence the cap
    // at 13.
    const float column = std::min(std::trunc(c.x / cellSize.x), static_cast<float>(width - 1));
    const float row = std::min(std::trunc(c.y / cellSize.y), static_cast<float>(height - 1));
    return {column, row};
}

engine::Vec2 GridSystem::GetPosition(engine::Vec2 coord, engine::Vec2 objectSize, engine::Vec2 offset) const
{
    const engine::Vec3 origin = transform().position();
    // Column 8 with size 1 gives 0.72 * (8 - 6.5) = 1.08, the middle of that cell.
    return {offset.x + cellSize.x * (coord.x + (objectSize.x - static_cast<float>(width)) / 2.0f) + origin.x,
            offset.y + cellSize.y * (coord.y + (objectSize.y - static_cast<float>(height)) / 2.0f) + origin.y};
}

} // namespace game
