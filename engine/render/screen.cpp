/*
 * Keeps the output size and pixel density, and fits a centred 16:9 area into a given size.
 */
#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void Screen::Set(int width, int height, float pixelsPerPoint)
{
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    // A NaN, infinite, zero or negative density becomes 1.
    pixelsPerPoint_ = std::isfinite(pixelsPerPoint) && pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f;
}

Vec2 Screen::FromWindowPosition(float x, float y)
{
    return {x * pixelsPerPoint_, y * pixelsPerPoint_};
}

Viewport Screen::ViewportFor(Vec2 screenSize)
{
    float w = std::max(screenSize.x, 1.0f);
    // At least 1, so the ratio below never divides by zero.
    float h = std::max(screenSize.y, 1.0f);
    Viewport v;
    if (w / h > ASPECT)
    {
        // Wider than 16:9: bars left and right.
        v.height = h;
        v.width = h * ASPECT;
    }
    else
    {
        v.width = w;
        v.height = w / ASPECT;
    }
    // Half the leftover goes each side: 1000 × 720 gives height 562.5, y 78.75.
    v.x = (w - v.width) * 0.5f;
    v.y = (h - v.height) * 0.5f;
    return v;
}

} // namespace engine
