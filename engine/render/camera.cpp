/*
 * Maps between world units and screen pixels for a camera whose picture is letterboxed into the
 * screen. The member functions take the centre from the camera's transform and hand the x and y
 * work to the two static maps, which are each other's inverse and must be changed together. Depth
 * bypasses the maps and is just the distance in z from the camera.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <algorithm>

namespace engine
{
namespace
{
// Zero, negative and NaN sizes fail the comparison and get the default, which keeps the divisions
// by size finite.
float SafeSize(float orthographicSize)
{
    return orthographicSize > 1e-6f ? orthographicSize : Camera::DEFAULT_ORTHOGRAPHIC_SIZE;
}
} // namespace

Camera* Camera::main()
{
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? main(*runtime) : nullptr;
}

Camera* Camera::main(const Runtime& runtime)
{
    std::vector<Camera*> cameras = runtime.FindAll<Camera>();
    auto tagged = std::find_if(cameras.begin(), cameras.end(),
                               [](Camera* c) { return c->gameObject().CompareTag("MainCamera"); });
    if (tagged != cameras.end())
    {
        return *tagged;
    }
    return cameras.empty() ? nullptr : cameras.front();
}

// Measures from the view's top-left corner, which is why y is subtracted. With size 3.6, centre
// (0, 0) and a 1280x720 viewport at (0, 0), ppu is 720 / 7.2 = 100, and world (1, 1) lands on ((1
// + 6.4) * 100, (3.6 - 1) * 100) = (740, 260).
Vec2 Camera::WorldToScreen(Vec2 world, Vec2 center, float orthographicSize, Vec2 screenSize)
{
    Viewport v = Screen::ViewportFor(screenSize);
    float size = SafeSize(orthographicSize);
    float ppu = v.height / (2.0f * size);
    Vec2 half{size * Screen::ASPECT, size};
    return {v.x + (world.x - center.x + half.x) * ppu, v.y + (center.y + half.y - world.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen, Vec2 center, float orthographicSize, Vec2 screenSize)
{
    Viewport v = Screen::ViewportFor(screenSize);
    float size = SafeSize(orthographicSize);
    float ppu = v.height / (2.0f * size);
    Vec2 half{size * Screen::ASPECT, size};
    return {(screen.x - v.x) / ppu - half.x + center.x, center.y + half.y - (screen.y - v.y) / ppu};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    return WorldToScreenPoint(world, Screen::size());
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const
{
    Vec3 eye = transform().position();
    Vec2 s = WorldToScreen(world.XY(), eye.XY(), orthographicSize, screenSize);
    return {s.x, s.y, world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const
{
    return ScreenToWorldPoint(screen, Screen::size());
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const
{
    Vec3 eye = transform().position();
    Vec2 w = ScreenToWorld(screen.XY(), eye.XY(), orthographicSize, screenSize);
    return {w.x, w.y, eye.z + screen.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const
{
    // Depth 0 puts the origin at the camera's own z.
    return Ray{ScreenToWorldPoint(Vec3{screen.x, screen.y, 0.0f}), Vec3{0.0f, 0.0f, 1.0f}};
}

float Camera::PixelsPerUnit(Vec2 screenSize) const
{
    return Screen::ViewportFor(screenSize).height / (2.0f * SafeSize(orthographicSize));
}

Vec2 Camera::HalfExtents() const
{
    float size = SafeSize(orthographicSize);
    return {size * Screen::ASPECT, size};
}

} // namespace engine
