// The main camera's maps between world and screen, letterboxed into windows of any shape.
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

#include <gtest/gtest.h>

namespace
{
using engine::Camera;
using engine::GameObject;
using engine::Runtime;
using engine::Screen;
using engine::Vec2;
using engine::Vec3;

class CameraTest : public ::testing::Test
{
  protected:
    // The screen's size is static state, so a size set by one test would otherwise reach the next.
    void TearDown() override
    {
        Screen::Reset();
    }
};

struct SizeCase
{
    const char* name;
    Vec2 screen;
    // The 16:9 viewport expected inside it.
    float vx, vy, vw, vh;
};

// The tighter side decides. At 1000 × 1000 the full width gives a height of 1000 × 9 / 16 = 562.5,
// and the remaining 437.5 is split into bars of 218.75. At 2560 × 720 the full height gives a
// width of 1280 and bars of 640.
const SizeCase SIZES[] = {
    {"reference", {1280, 720}, 0, 0, 1280, 720},
    {"full HD", {1920, 1080}, 0, 0, 1920, 1080},
    {"square: bars top and bottom", {1000, 1000}, 0, 218.75f, 1000, 562.5f},
    {"ultra-wide: bars left and right", {2560, 720}, 640, 0, 1280, 720},
    {"odd size: a sliver of bar above and below", {853, 480}, 0, 0.09375f, 853, 479.8125f},
    {"portrait", {720, 1280}, 0, 437.5f, 720, 405},
};

TEST_F(CameraTest, ViewportIsTheLargestCentred16By9Rectangle)
{
    for (const auto& c : SIZES)
    {
        SCOPED_TRACE(c.name);
        engine::Viewport v = Screen::ViewportFor(c.screen);
        EXPECT_NEAR(v.x, c.vx, 0.01f);
        EXPECT_NEAR(v.y, c.vy, 0.01f);
        EXPECT_NEAR(v.width, c.vw, 0.01f);
        EXPECT_NEAR(v.height, c.vh, 0.01f);
    }
}

TEST_F(CameraTest, WorldAndScreenMapBothWaysAcrossWindowSizes)
{
    Runtime rt;
    GameObject& o = rt.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    // Away from the origin in x and y, so a map that forgets the camera's position fails.
    o.transform().SetPosition({2.0f, -1.0f, -10.0f});
    Camera& cam = o.AddComponent<Camera>();

    for (const auto& c : SIZES)
    {
        SCOPED_TRACE(c.name);
        // The camera's centre is the screen's centre.
        Vec3 centre = cam.WorldToScreenPoint({2.0f, -1.0f, 0.0f}, c.screen);
        EXPECT_NEAR(centre.x, c.screen.x / 2, 0.01f);
        EXPECT_NEAR(centre.y, c.screen.y / 2, 0.01f);
        // The z of a screen point is its distance in front of the camera: 0 - (-10) = 10.
        EXPECT_NEAR(centre.z, 10.0f, 1e-5f);
        // The view's corners (12.8 × 7.2 units) are the viewport's corners; screen y runs down.
        Vec3 low = cam.WorldToScreenPoint({2.0f - 6.4f, -1.0f - 3.6f, 0.0f}, c.screen);
        EXPECT_NEAR(low.x, c.vx, 0.01f);
        EXPECT_NEAR(low.y, c.vy + c.vh, 0.02f);
        Vec3 high = cam.WorldToScreenPoint({2.0f + 6.4f, -1.0f + 3.6f, 0.0f}, c.screen);
        EXPECT_NEAR(high.x, c.vx + c.vw, 0.02f);
        EXPECT_NEAR(high.y, c.vy, 0.01f);
        // The view is 7.2 units tall in every window, so the scale follows the viewport and not
        // the window: 100 px per unit at 1280 × 720, 78.125 at 1000 × 1000.
        EXPECT_NEAR(cam.PixelsPerUnit(c.screen), c.vh / 7.2f, 1e-3f);

        // Back again, at depth 10 in front of the camera: the z = 0 plane.
        const Vec2 points[] = {{0, 0}, {c.screen.x, c.screen.y}, {c.screen.x * 0.3f, c.screen.y * 0.8f}, {17, 5}};
        // In a letterboxed window the screen's corners lie in the bars, so the maps must also hold
        // outside the viewport.
        for (Vec2 p : points)
        {
            Vec3 world = cam.ScreenToWorldPoint({p.x, p.y, 10.0f}, c.screen);
            EXPECT_NEAR(world.z, 0.0f, 1e-5f);
            Vec3 again = cam.WorldToScreenPoint(world, c.screen);
            EXPECT_NEAR(again.x, p.x, 0.01f);
            EXPECT_NEAR(again.y, p.y, 0.01f);
        }
    }
}

TEST_F(CameraTest, DepthPicksThePlaneAndTheCurrentScreenIsUsedByDefault)
{
    Runtime rt;
    GameObject& o = rt.CreateObject("cam");
    o.transform().SetPosition({0.0f, 0.0f, -10.0f});
    Camera& cam = o.AddComponent<Camera>();
    // This is the size used by the calls below that pass no screen.
    Screen::Set(2560, 720);
    // At the screen's left edge of a wide window the bar begins: x = -6.4 is at 640 px.
    Vec3 w = cam.ScreenToWorldPoint({640.0f, 360.0f, 0.0f});
    EXPECT_NEAR(w.x, -6.4f, 1e-4f);
    EXPECT_NEAR(w.y, 0.0f, 1e-4f);
    EXPECT_NEAR(w.z, -10.0f, 1e-5f);
    EXPECT_NEAR(cam.ScreenToWorldPoint({640.0f, 360.0f, 10.0f}).z, 0.0f, 1e-5f);
    // Depth is added to the camera's own z: -10 + 20 = 10.
    EXPECT_NEAR(cam.ScreenToWorldPoint({640.0f, 360.0f, 20.0f}).z, 10.0f, 1e-5f);
    // The viewport spans 640 to 1920 px, so this is its bottom-right corner. The view is
    // orthographic, so the ray runs straight along z even from a corner.
    engine::Ray ray = cam.ScreenPointToRay({1920.0f, 720.0f});
    EXPECT_NEAR(ray.origin.x, 6.4f, 1e-4f);
    EXPECT_NEAR(ray.origin.y, -3.6f, 1e-4f);
    EXPECT_EQ(ray.direction, Vec3(0, 0, 1));
}

TEST_F(CameraTest, AZoomedCameraShowsMoreWorld)
{
    Runtime rt;
    Camera& cam = rt.CreateObject("cam").AddComponent<Camera>();
    // Half the height of the view in world units. Twice the usual 3.6 halves the scale to 50 px
    // per unit, so 12.8 units right of the centre is 640 + 640 = 1280 px.
    cam.orthographicSize = 7.2f;
    Vec3 corner = cam.WorldToScreenPoint({12.8f, 7.2f, 0.0f}, {1280, 720});
    EXPECT_NEAR(corner.x, 1280.0f, 0.01f);
    EXPECT_NEAR(corner.y, 0.0f, 0.01f);
}

TEST_F(CameraTest, WindowPositionsScaleToPixelsOnHighDpi)
{
    Screen::Set(2560, 1440, 2.0f);
    // A high-DPI window: 1280 × 720 window coordinates over 2560 × 1440 pixels.
    Vec2 p = Screen::FromWindowPosition(100.0f, 20.0f);
    EXPECT_FLOAT_EQ(p.x, 200.0f);
    EXPECT_FLOAT_EQ(p.y, 40.0f);
    // Sizes below one pixel become 1 and a zero pixel ratio becomes 1, so scaling never meets a
    // zero.
    Screen::Set(0, -5, 0.0f);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    EXPECT_FLOAT_EQ(Screen::pixelsPerPoint(), 1.0f);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneElseTheFirstActive)
{
    Runtime rt;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = rt.CreateObject("first").AddComponent<Camera>();
    GameObject& tagged = rt.CreateObject("tagged");
    tagged.SetTag("MainCamera");
    Camera& main = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &main);
    // The tag counts only while its object is active; after that the search falls back to the
    // untagged camera.
    tagged.SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
    // Disabling the component alone is enough to rule a camera out, though its object stays
    // active.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
