// Frames drawn offscreen: where sprites land, mirroring, tint, order, frames, letterboxing.
#include "tests/engine/render/render_fixture.h"

#include "engine/core/assets.h"
#include "engine/render/renderer.h"
#include "tests/support/temp_dir.h"

#include <fstream>

#include <gtest/gtest.h>

namespace
{
using namespace render_testing;
using engine::GameObject;
using engine::SpriteInfo;
using engine::Vec3;

// On the fixture's 1280 × 720 target one unit is 100 px and the camera's position lands on pixel
// (640, 360). The pixel sums in these tests start from there, with screen y running down.
class RenderSystemTest : public RenderFixture
{
};

TEST_F(RenderSystemTest, SpriteAtAKnownWorldPointCoversExactlyItsPixels)
{
    // 40 × 40 px at 100 px per unit: 0.4 units, centred on its position.
    AddSolidSprite("Test/Green", 40, 40, GREEN);
    // Camera and sprite are both off the origin, so the offset between them and the flip of y are
    // both put to the test.
    camera->transform().SetPosition({1.0f, 0.5f, -10.0f});
    Place("Test/Green", {3.0f, -1.0f, 0.0f});
    Frame();
    // Centre: 640 + (3 - 1) × 100 = 840; 360 - (-1 - 0.5) × 100 = 510.
    EXPECT_EQ(Px(840, 510), GREEN);
    // The sprite covers 820 to 859 across and 490 to 529 down. Two opposite corners are checked
    // here, then the first pixel beyond each of the four sides.
    EXPECT_EQ(Px(820, 490), GREEN);
    EXPECT_EQ(Px(859, 529), GREEN);
    EXPECT_EQ(Px(819, 510), BACKGROUND);
    EXPECT_EQ(Px(860, 510), BACKGROUND);
    EXPECT_EQ(Px(840, 489), BACKGROUND);
    EXPECT_EQ(Px(840, 530), BACKGROUND);
    EXPECT_EQ(Px(640, 360), BACKGROUND);
}

TEST_F(RenderSystemTest, PivotAndPixelsPerUnitComeFromTheSprite)
{
    // Art at twice the reference resolution, pivot at the bottom-left corner.
    SpriteInfo info;
    info.pixelsPerUnit = 200.0f;
    info.pivotX = 0.0f;
    // The pivot's y is measured down from the top of the picture, so 1 is its bottom edge.
    info.pivotY = 1.0f;
    engine::SpriteLibrary::Add("Test/Hi", engine::Image(200, 100, 0xffff0000u), info);
    Place("Test/Hi", {0.0f, 0.0f, 0.0f});
    Frame();
    // 1 × 0.5 units → 100 × 50 px, extending right and up from the centre.
    EXPECT_EQ(Px(640, 359), RED);
    // The last pixel at the top right: the sprite covers 640 to 739 across and 310 to 359 down,
    // and the four checks after this lie just outside it.
    EXPECT_EQ(Px(739, 310), RED);
    EXPECT_EQ(Px(740, 340), BACKGROUND);
    EXPECT_EQ(Px(700, 309), BACKGROUND);
    EXPECT_EQ(Px(639, 340), BACKGROUND);
    EXPECT_EQ(Px(700, 360), BACKGROUND);
}

TEST_F(RenderSystemTest, MirroredSpritesAreMirrored)
{
    AddFacingSprite("Test/Facing", 100, 50);
    struct Case
    {
        const char* name;
        Vec3 scale;
        Vec3 euler;
        Vec3 parentScale;
        bool mirrored;
    };
    // A half turn about y negates x just as a negative scale does, so the flips multiply: one of
    // them mirrors the sprite, two cancel out.
    const Case cases[] = {
        {"plain", {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, false},
        {"negative x scale", {-1, 1, 1}, {0, 0, 0}, {1, 1, 1}, true},
        {"Euler y 180", {1, 1, 1}, {0, 180, 0}, {1, 1, 1}, true},
        {"mirrored parent", {1, 1, 1}, {0, 0, 0}, {-1, 1, 1}, true},
        {"both ways: not mirrored", {-1, 1, 1}, {0, 180, 0}, {1, 1, 1}, false},
    };
    GameObject& parent = rt.CreateObject("parent");
    parent.transform().SetPosition({-2.0f, 1.0f, 0.0f});
    engine::SpriteRenderer& sr = Place("Test/Facing", {0, 0, 0});
    // With false the local position is kept, so (0, 0, 0) puts the sprite right on its parent at
    // (-2, 1).
    sr.transform().SetParent(&parent.transform(), false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case sets all three values, so nothing is carried over from the case before.
        parent.transform().SetLocalScale(c.parentScale);
        sr.transform().SetLocalScale(c.scale);
        sr.transform().SetLocalEulerAngles(c.euler);
        Frame();
        // Centre at (640 - 200, 360 - 100); the halves are 50 px wide.
        EXPECT_EQ(Px(440 - 25, 260), c.mirrored ? BLUE : RED);
        EXPECT_EQ(Px(440 + 25, 260), c.mirrored ? RED : BLUE);
        // The outermost columns, 390 and 489, must be filled as well; a mirrored sprite that slips
        // by one pixel would fail here or in the two background checks.
        EXPECT_EQ(Px(440 - 50, 260), c.mirrored ? BLUE : RED);
        EXPECT_EQ(Px(440 + 49, 260), c.mirrored ? RED : BLUE);
        EXPECT_EQ(Px(440 + 50, 260), BACKGROUND);
        EXPECT_EQ(Px(440 - 51, 260), BACKGROUND);
    }
}

TEST_F(RenderSystemTest, TintedSpritesAreTinted)
{
    AddSolidSprite("Test/White", 20, 20, WHITE);
    struct Case
    {
        engine::Color tint;
        uint32_t expected;
    };
    // The picture is white, so an opaque tint comes out as its own colour. At half alpha over the
    // background each channel is 255 × 0.5 + 51 × 0.5 = 153.
    const Case cases[] = {
        {{1, 1, 1, 1}, WHITE},
        {{1, 0, 0, 1}, RED},
        {{0, 0.5f, 1, 1}, Rgb(0, 128, 255)},
        // Half transparent over the grey background.
        {{1, 1, 1, 0.5f}, Rgb(153, 153, 153)},
        {{1, 1, 1, 0}, BACKGROUND},
    };
    engine::SpriteRenderer& sr = Place("Test/White", {0, 0, 0});
    for (const auto& c : cases)
    {
        sr.color = c.tint;
        Frame();
        uint32_t p = Px(640, 360);
        for (int shift : {0, 8, 16})
        {
            // Channels are compared one by one, with room for the rounding of 0.5 × 255 and of the
            // blend.
            EXPECT_NEAR(static_cast<int>((p >> shift) & 255), static_cast<int>((c.expected >> shift) & 255), 2)
                << "tint " << c.tint.r << " " << c.tint.g << " " << c.tint.b << " " << c.tint.a;
        }
    }
}

TEST_F(RenderSystemTest, SortingOrderThenCreationOrderDecidesWhatIsOnTop)
{
    AddSolidSprite("Test/Red", 40, 40, RED);
    AddSolidSprite("Test/Blue", 40, 40, BLUE);
    AddSolidSprite("Test/Green", 40, 40, GREEN);
    engine::SpriteRenderer& red = Place("Test/Red", {0, 0, 0});
    engine::SpriteRenderer& blue = Place("Test/Blue", {0, 0, 0});
    Frame();
    EXPECT_EQ(Px(640, 360), BLUE) << "equal orders: the later object on top";
    // Red was created first and lost the tie, so only its higher order can bring it to the top.
    red.sortingOrder = 1;
    Frame();
    EXPECT_EQ(Px(640, 360), RED);
    // The z position does not sort; only the order does.
    blue.transform().SetPosition({0, 0, -5});
    // Blue is now 5 units from the camera and red 10, so a sort by depth would have put blue on
    // top.
    Frame();
    EXPECT_EQ(Px(640, 360), RED);
    engine::SpriteRenderer& green = Place("Test/Green", {0, 0, 0});
    // Green is the newest object, so creation order alone would have drawn it last.
    green.sortingOrder = -3;
    Frame();
    EXPECT_EQ(Px(640, 360), RED);
}

TEST_F(RenderSystemTest, OnlyActiveEnabledRenderersDraw)
{
    AddSolidSprite("Test/Red", 40, 40, RED);
    engine::SpriteRenderer& sr = Place("Test/Red", {0, 0, 0});
    sr.SetEnabled(false);
    Frame();
    EXPECT_EQ(Px(640, 360), BACKGROUND);
    // The renderer is switched on again before its object is switched off, so each switch is shown
    // to be enough by itself.
    sr.SetEnabled(true);
    sr.gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(Px(640, 360), BACKGROUND);
    sr.gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(Px(640, 360), RED);
    render->SetEnabled(false);
    // Red under a blue tint would come out black, so a frame drawn in spite of the disabled system
    // would show.
    sr.color = {0, 0, 1, 1};
    Frame();
    EXPECT_EQ(Px(640, 360), RED) << "a disabled render system leaves the last frame";
}

TEST_F(RenderSystemTest, SheetFramesAreCutLeftToRight)
{
    SpriteInfo info;
    // The width of the sheet is shared equally: 90 / 3 = 30 px for each frame.
    info.frameCount = 3;
    AddSprite(
        "Test/Sheet", 90, 30, [](int x, int) { return (x < 30   ? RED
                                                       : x < 60 ? GREEN
                                                                : BLUE) |
                                                      0xff000000u; }, info);
    engine::SpriteRenderer& sr = Place("Test/Sheet", {0, 0, 0});
    // The fourth entry asks for frame 3, one past the end, which shows the last frame.
    const uint32_t expected[] = {RED, GREEN, BLUE, BLUE};
    for (int frame = 0; frame < 4; ++frame)
    {
        sr.SetFrame(frame);
        Frame();
        // One frame is 30 px wide, centred.
        EXPECT_EQ(Px(640, 360), expected[frame]) << "frame " << frame;
        // The frame covers 625 to 654, so these two columns show that neither a neighbouring frame
        // nor the whole sheet is drawn.
        EXPECT_EQ(Px(626, 360), expected[frame]);
        EXPECT_EQ(Px(656, 360), BACKGROUND);
    }
}

TEST_F(RenderSystemTest, RotationTurnsAboutZCounterClockwise)
{
    AddFacingSprite("Test/Facing", 100, 50);
    engine::SpriteRenderer& sr = Place("Test/Facing", {0, 0, 0});
    sr.transform().SetEulerAngles({0, 0, 90});
    Frame();
    // The red left half now points down, the blue right half up; 50 px wide.
    EXPECT_EQ(Px(640, 360 + 30), RED);
    EXPECT_EQ(Px(640, 360 - 30), BLUE);
    // The turned sprite is 50 px wide and 100 px tall and ends at column 664, so column 680 is
    // outside it.
    EXPECT_EQ(Px(640 + 40, 360 - 30), BACKGROUND);
}

TEST_F(RenderSystemTest, MissingSpriteLogsOnceAndDrawsNothing)
{
    Place("Nope/Nothing", {0, 0, 0});
    // A missing sprite is met again on every frame, yet the log must hold one message and not
    // three.
    Frame(3);
    // The message names the full path, which depends on where the assets lie, so it is built with
    // the same lookup.
    const std::string file = engine::AssetFile("sprites/Nope/Nothing", ".png").value_or("").string();
    EXPECT_EQ(log.Count("Missing sprite 'Nope/Nothing' (no file " + file + ")"), 1) << log.Dump();
    EXPECT_EQ(Px(640, 360), BACKGROUND);
    // A path that climbs out of the asset folder is refused for its form, with a message that
    // names no file.
    Place("../outside", {0, 0, 0});
    Frame(2);
    EXPECT_EQ(log.Count("Missing sprite '../outside' (not a resource path)"), 1) << log.Dump();
}

// Pictures from files, new to a frame, are decoded side by side and the frame recorded again: they must be in
// that very frame, where they belong, and a still frame after it is not drawn again.
TEST_F(RenderSystemTest, PicturesNewToAFrameAreDrawnInThatFrame)
{
    testing_support::TempDir assets;
    engine::SetAssetDir(assets.path());
    engine::SpriteLibrary::Reset();
    std::filesystem::create_directories(assets.path() / "sprites/Test");
    ASSERT_TRUE(engine::SavePng(engine::Image(40, 40, 0xff000000u | RED), assets.path() / "sprites/Test/red.png"));
    ASSERT_TRUE(engine::SavePng(engine::Image(80, 20, 0xff000000u | BLUE), assets.path() / "sprites/Test/blue.png"));
    // The stream is a temporary, so the manifest is flushed and closed at the end of this
    // statement. It is written after the Reset, which works because the library reads it only once
    // a sprite is needed.
    std::ofstream(assets.path() / "sprites/manifest.json") << R"({"format": 1, "scale": 1, "pixelsPerUnit": 100,
        "sprites": {"Test/red": {"file": "Test/red.png", "width": 40, "height": 40},
                    "Test/blue": {"file": "Test/blue.png", "width": 80, "height": 20, "pivot": [0, 1]}}})";
    Place("Test/red", {-2.0f, 0.0f, 0.0f});
    Place("Test/blue", {1.0f, 1.0f, 0.0f}).sortingOrder = 5;
    // A single frame: pictures that arrived one frame late would fail the checks below.
    Frame();
    EXPECT_TRUE(render->lastFrameChanged());
    EXPECT_TRUE(engine::SpriteLibrary::IsLoaded("Test/red"));
    EXPECT_TRUE(engine::SpriteLibrary::IsLoaded("Test/blue"));
    // Red centred on (-2, 0): 420..459 x 340..379. Blue from its bottom-left corner at (1, 1): 740..819 x
    // 240..259.
    EXPECT_EQ(Px(440, 360), RED);
    EXPECT_EQ(Px(421, 341), RED);
    EXPECT_EQ(Px(460, 360), BACKGROUND);
    EXPECT_EQ(Px(741, 241), BLUE);
    EXPECT_EQ(Px(818, 258), BLUE);
    EXPECT_EQ(Px(739, 250), BACKGROUND);
    EXPECT_EQ(Px(780, 260), BACKGROUND);
    EXPECT_EQ(Px(780, 239), BACKGROUND);
    Frame();
    EXPECT_FALSE(render->lastFrameChanged());
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
    // The library and the asset folder are shared by the whole process, so both are cleared before
    // the temporary folder is deleted.
    engine::SpriteLibrary::Reset();
    engine::SetAssetDir({});
}

// A frame new to the screen is scaled to its drawn size on the thread that decodes it: it must be the frame asked,
// mirrored as asked, with the very pixels scaling it where it is drawn gives.
TEST_F(RenderSystemTest, AFrameScaledWhileItsPictureDecodesIsTheOneDrawn)
{
    testing_support::TempDir assets;
    engine::SetAssetDir(assets.path());
    engine::SpriteLibrary::Reset();
    std::filesystem::create_directories(assets.path() / "sprites/Test");
    // Two frames of 40 x 20, every pixel its own opaque colour; 200 px a unit, so each is drawn at 20 x 10.
    engine::Image sheet(80, 20);
    for (int y = 0; y < 20; ++y)
    {
        for (int x = 0; x < 80; ++x)
        {
            // Red depends on x alone and green on y alone, and neither passes 255 (79 × 3 = 237,
            // 19 × 12 = 228). No two pixels are alike, so a wrong frame, a missing flip or a shift
            // shows up.
            sheet.At(x, y) = engine::Image::Pack(x * 3, y * 12, (x * 7 + y * 5) % 256);
        }
    }
    ASSERT_TRUE(engine::SavePng(sheet, assets.path() / "sprites/Test/sheet.png"));
    std::ofstream(assets.path() / "sprites/manifest.json") << R"({"format": 1, "scale": 2, "pixelsPerUnit": 200,
        "sprites": {"Test/sheet": {"file": "Test/sheet.png", "width": 80, "height": 20, "pixelsPerUnit": 200,
                                   "frameCount": 2}}})";
    engine::SpriteRenderer& sr = Place("Test/sheet", {0.0f, 0.0f, 0.0f});
    // The second frame, mirrored: neither is the default, so a decoding thread that ignored either
    // request would be caught.
    sr.SetFrame(1);
    sr.transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    Frame();
    // The second frame starts at x = 40. It is scaled first and flipped afterwards, and the drawn
    // pixels must match that result.
    engine::Image expected = engine::Resample(sheet, {40, 0, 40, 20}, 20, 10);
    engine::FlipHorizontal(expected);
    // Centred on the screen's middle: 630..649 x 355..364.
    for (int y = 0; y < 10; ++y)
    {
        for (int x = 0; x < 20; ++x)
        {
            // Exact equality, with no tolerance, since both ways of scaling must agree to the bit.
            // The assertion stops at the first wrong pixel instead of reporting up to 200.
            ASSERT_EQ(Px(630 + x, 355 + y), expected.At(x, y) & 0xffffffu) << x << ", " << y;
        }
    }
    EXPECT_EQ(Px(629, 360), BACKGROUND);
    EXPECT_EQ(Px(650, 360), BACKGROUND);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
    engine::SpriteLibrary::Reset();
    engine::SetAssetDir({});
}

TEST_F(RenderSystemTest, EachSpriteIsScaledOnceAndThenReused)
{
    AddSolidSprite("Test/Big", 400, 400, GREEN);
    engine::SpriteRenderer& sr = Place("Test/Big", {0, 0, 0});
    sr.transform().SetLocalScale({0.25f, 0.25f, 1});
    Frame();
    // The statistics describe the latest frame and are not a running total, so a reused picture
    // reads 0 in the checks that follow.
    EXPECT_EQ(render->renderer()->stats().spriteBuilds, 1);
    Frame(3);
    EXPECT_EQ(render->renderer()->stats().spriteBuilds, 0);
    EXPECT_EQ(render->renderer()->stats().sprites, 1);
    // The size is the same but the direction is not, so the mirrored picture needs a scaled copy
    // of its own.
    sr.transform().SetLocalScale({-0.25f, 0.25f, 1});
    Frame();
    EXPECT_EQ(render->renderer()->stats().spriteBuilds, 1) << "a mirrored copy is made once";
    Frame();
    EXPECT_EQ(render->renderer()->stats().spriteBuilds, 0);
    // Replacing the sprite's picture rebuilds it.
    AddSolidSprite("Test/Big", 400, 400, RED);
    // The path and the drawn size are unchanged, so a cache that looked only at those would go on
    // showing green.
    Frame();
    EXPECT_EQ(render->renderer()->stats().spriteBuilds, 1);
    EXPECT_EQ(Px(640, 360), RED);
}

TEST_F(RenderSystemTest, ASpriteWhoseSizeKeepsChangingStillDrawsAtTheRightSize)
{
    AddSolidSprite("Test/Grow", 100, 100, GREEN);
    engine::SpriteRenderer& sr = Place("Test/Grow", {0, 0, 0});
    int builds = 0;
    for (int i = 0; i < 30; ++i)
    {
        // From 0.5 up to 1.08 in steps of 0.02, so no two frames ask for the same size.
        float s = 0.5f + 0.02f * static_cast<float>(i);
        sr.transform().SetLocalScale({s, s, 1});
        Frame();
        builds += render->renderer()->stats().spriteBuilds;
        // Half the drawn width, 25 px at scale 0.5. The checks stay 2 px clear of the edge on both
        // sides to leave room for rounding.
        int half = static_cast<int>(50 * s);
        EXPECT_EQ(Px(640 + half - 2, 360), GREEN) << "scale " << s;
        EXPECT_EQ(Px(640 + half + 2, 360), BACKGROUND) << "scale " << s;
    }
    // Fewer than 15 builds in 30 frames means that at least 16 frames drew from a picture scaled
    // earlier.
    EXPECT_LT(builds, 15) << "a scale tween must not rescale the picture every frame";
}

TEST_F(RenderSystemTest, OverlaysDrawAfterTheWorldInOrder)
{
    AddSolidSprite("Test/Red", 40, 40, RED);
    Place("Test/Red", {0, 0, 0}).sortingOrder = 1000;
    // Added first but with the highest order, so the order and not the time of adding must put it
    // on top. The returned handle is what removes it later.
    int late = render->AddOverlay(5, [](engine::Renderer& r) { r.FillRect({630, 350, 20, 20}, {0, 0, 1, 1}); });
    render->AddOverlay(1, [](engine::Renderer& r) { r.FillRect({600, 340, 80, 40}, {0, 1, 0, 1}); });
    // Its order lies between the other two, so the blue overlay appears only if the exception is
    // caught and the remaining overlays still run.
    render->AddOverlay(2, [](engine::Renderer&) { throw std::runtime_error("broken widget"); });
    Frame();
    EXPECT_EQ(Px(640, 360), BLUE);
    // Inside the green rectangle but left of the blue one, which starts at x = 630.
    EXPECT_EQ(Px(605, 360), GREEN);
    EXPECT_TRUE(log.Contains("broken widget")) << log.Dump();
    render->RemoveOverlay(late);
    // With blue gone, green shows at the centre and still hides the sprite, in spite of that
    // sprite's order of 1000.
    Frame();
    EXPECT_EQ(Px(640, 360), GREEN);
}

TEST_F(RenderSystemTest, AStillFrameIsNotDrawnAgainUntilSomethingChanges)
{
    AddSolidSprite("Test/White", 40, 40, WHITE);
    engine::SpriteRenderer& sr = Place("Test/White", {0, 0, 0});
    Frame();
    EXPECT_TRUE(render->lastFrameChanged());
    Frame();
    EXPECT_FALSE(render->lastFrameChanged());
    EXPECT_EQ(Px(640, 360), WHITE) << "the picture stays when a frame is skipped";
    // One unit is 100 px, so the sprite moves from 640 to 740 and its old place must go back to
    // the background.
    sr.transform().SetPosition({1, 0, 0});
    Frame();
    EXPECT_TRUE(render->lastFrameChanged());
    EXPECT_EQ(Px(740, 360), WHITE);
    EXPECT_EQ(Px(640, 360), BACKGROUND);
    sr.color = {0, 0, 1, 1};
    Frame();
    EXPECT_TRUE(render->lastFrameChanged()) << "a new tint is a change";
    EXPECT_EQ(Px(740, 360), BLUE);
    Frame();
    EXPECT_FALSE(render->lastFrameChanged());
    // Nothing in the scene differs here, so only this request can cause the redraw.
    render->Invalidate();
    Frame();
    EXPECT_TRUE(render->lastFrameChanged());
    // An overlay drawing something new is a change too.
    float x = 100;
    // x is captured by reference, so the overlay draws at its current value each time it runs.
    render->AddOverlay(0, [&x](engine::Renderer& r) { r.FillRect({x, 100, 10, 10}, {0, 1, 0, 1}); });
    Frame();
    EXPECT_TRUE(render->lastFrameChanged());
    EXPECT_EQ(Px(105, 105), GREEN);
    Frame();
    EXPECT_FALSE(render->lastFrameChanged());
    // Nothing tells the render system about this change, so overlays have to run on still frames
    // too for it to be noticed.
    x = 200;
    Frame();
    EXPECT_TRUE(render->lastFrameChanged());
    EXPECT_EQ(Px(205, 105), GREEN);
    EXPECT_EQ(Px(105, 105), BACKGROUND);
}

class LetterboxedRenderTest : public RenderFixture
{
  protected:
    // The size goes through the fixture's constructor because the target is created there, before
    // SetUp attaches it.
    LetterboxedRenderTest() : RenderFixture(1000, 1000)
    {
    }
};

TEST_F(LetterboxedRenderTest, SquareTargetShowsBarsAboveAndBelowAndScalesTheView)
{
    AddSolidSprite("Test/Green", 100, 100, GREEN);
    Place("Test/Green", {6.0f, 0.0f, 0.0f});
    Frame();
    // Viewport 1000 × 562.5 from y = 218.75; 78.125 px per unit.
    EXPECT_EQ(Px(500, 100), Rgb(0, 0, 0));
    EXPECT_EQ(Px(500, 900), Rgb(0, 0, 0));
    // Just inside the viewport the camera's background begins, whereas the bars above and below it
    // are black.
    EXPECT_EQ(Px(500, 230), BACKGROUND);
    // x = 6 units right of centre: 500 + 468.75; 78 px wide.
    EXPECT_EQ(Px(969, 500), GREEN);
    // The sprite reaches from about 929.7 past the right edge of the target, so 935 is inside it
    // and 925 is not.
    EXPECT_EQ(Px(935, 500), GREEN);
    EXPECT_EQ(Px(925, 500), BACKGROUND);
    // A sprite crossing the bar is cut at the viewport.
    Place("Test/Green", {0.0f, 3.6f, 0.0f});
    Frame();
    // The sprite's centre lies on the viewport's top edge at 218.75, so it would cover about 180
    // to 258. Row 225 is in its visible lower half; row 210 belongs to the half that is cut off.
    EXPECT_EQ(Px(500, 225), GREEN);
    EXPECT_EQ(Px(500, 210), Rgb(0, 0, 0));
}

class WideRenderTest : public RenderFixture
{
  protected:
    WideRenderTest() : RenderFixture(2400, 1080) // 20:9, a 16:9 view of 1920 × 1080 at x 240
    {
    }
};

// A backdrop covers the whole screen, bars included, keeping its aspect
// (cropped above and below here); the rest of the world stays in the view.
TEST_F(WideRenderTest, ABackdropCoversTheWholeScreenAndTheWorldStaysInTheView)
{
    // 160 × 90 px: a 16:9 picture, red in its top quarter and green below.
    AddSprite("Test/Backdrop", 160, 90, [](int, int y) { return (y < 22 ? RED : GREEN) | 0xff000000u; });
    engine::SpriteRenderer& backdrop = Place("Test/Backdrop", {0.0f, 0.0f, 0.0f}, "Backdrop");
    // The size now comes from the screen and not from the sprite's own 1.6 × 0.9 units.
    backdrop.coverScreen = true;
    backdrop.sortingOrder = -100;
    AddSolidSprite("Test/Blue", 100, 100, BLUE);
    Place("Test/Blue", {6.4f, 0.0f, 0.0f}); // half in the view, half beyond its right edge
    Frame();
    EXPECT_EQ(Px(5, 540), GREEN) << "the left side of the screen";
    EXPECT_EQ(Px(2394, 540), GREEN) << "the right side";
    // 2400 wide at 16:9 is 1350 tall: 135 px cropped above; red ends at 22/90 of 1350 - 135 = 195.
    EXPECT_EQ(Px(1200, 150), RED);
    // This tells cropping from squashing: squeezed into 1080 rows, the red would reach down to 22
    // / 90 × 1080 = 264 and cover this pixel.
    EXPECT_EQ(Px(1200, 240), GREEN);
    // At 150 px per unit the blue sprite is centred on the view's right edge, 240 + 1920 = 2160,
    // and would span 2085 to 2234. Columns 2150 and 2170 both fall within it, so only the cut at
    // the view can tell them apart.
    EXPECT_EQ(Px(2150, 540), BLUE) << "inside the view";
    EXPECT_EQ(Px(2170, 540), GREEN) << "beyond the view the world is not drawn";
}

} // namespace
