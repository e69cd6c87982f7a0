#pragma once
// The screen the game draws to. Screen positions are its pixels with the
// origin at the top-left corner, x right and y down, as the pointer and the
// touches report them and as the renderer draws; the main camera turns them
// into world points. The render target in use sets the size; headless runs
// keep the 1280 × 720 reference.
#include "engine/core/vec.h"

namespace engine
{

// The 16:9 area the camera and the canvas fill, letterboxed (bars left and
// right, or top and bottom, of equal size) into the screen; in pixels from
// the top-left.
struct Viewport
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 1280.0f;
    float height = 720.0f;

    // Pixels per reference pixel (the canvas and world text are laid out at 1280 × 720).
    float scale() const
    {
        return height / 720.0f;
    }
};

class Screen
{
  public:
    static constexpr int REFERENCE_WIDTH = 1280;
    static constexpr int REFERENCE_HEIGHT = 720;
    static constexpr float ASPECT = 16.0f / 9.0f;

    static int width()
    {
        return width_;
    }
    static int height()
    {
        return height_;
    }
    static Vec2 size()
    {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    // Output pixels per window coordinate (2 on a high-DPI display).
    static float pixelsPerPoint()
    {
        return pixelsPerPoint_;
    }
    // Set by the render target (or a test); sizes below 1 become 1.
    static void Set(int width, int height, float pixelsPerPoint = 1.0f);
    static void Reset()
    {
        Set(REFERENCE_WIDTH, REFERENCE_HEIGHT, 1.0f);
    }

    // A position in window coordinates (as SDL reports the mouse) in screen
    // pixels: the same unless the display is high-DPI.
    static Vec2 FromWindowPosition(float x, float y);

    // The letterboxed 16:9 viewport of a screen of the given size.
    static Viewport ViewportFor(Vec2 screenSize);
    static Viewport viewport()
    {
        return ViewportFor(size());
    }

  private:
    static inline int width_ = REFERENCE_WIDTH;
    static inline int height_ = REFERENCE_HEIGHT;
    static inline float pixelsPerPoint_ = 1.0f;
};

} // namespace engine
