#pragma once
// An orthographic camera looking along +z. It shows `orthographicSize`
// world units above and below its position, 16:9 wide, letterboxed into
// the screen. Scenes give the main camera the tag "MainCamera"; the usual
// place is z = -10, so depth 10 in front of it is the z = 0 plane.
#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/render/color.h"
#include "engine/render/screen.h"

namespace engine
{

class Runtime;

struct Ray
{
    Vec3 origin;
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component
{
  public:
    static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 3.6f;

    // Half the visible height in world units (3.6: 7.2 units tall, 12.8 wide).
    float orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;
    // Fills the viewport before anything is drawn.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The camera tagged "MainCamera", else the first active enabled camera;
    // nullptr when the scene has none. Without an argument: of the run in progress.
    static Camera* main();
    static Camera* main(const Runtime& runtime);

    // Screen positions (pixels from the top-left, y down); z is the distance
    // in front of the camera. Without a size, the current screen's.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    // `screen.z` is the depth in front of the camera of the plane to land on.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const;
    // The ray from the camera's plane through a screen position, along +z.
    Ray ScreenPointToRay(Vec2 screen) const;

    // Screen pixels per world unit.
    float PixelsPerUnit(Vec2 screenSize) const;
    // Half the visible width and height in world units.
    Vec2 HalfExtents() const;

    // The same maps for a view given by centre and half-height, so that the
    // renderer and tools can use them without a camera object.
    static Vec2 WorldToScreen(Vec2 world, Vec2 center, float orthographicSize, Vec2 screenSize);
    static Vec2 ScreenToWorld(Vec2 screen, Vec2 center, float orthographicSize, Vec2 screenSize);
};

} // namespace engine
