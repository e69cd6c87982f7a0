// The renderer's textures: a nine-slice drawn from its parts looks as the
// picture scaled whole would, and its parts are shared by every size; a
// sprite keeps a bounded number of sizes; a closed dialog's textures go.
#include "engine/render/renderer.h"

#include "engine/platform/headless/offscreen_target.h"
#include "engine/render/image.h"
#include "engine/render/sprite_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
using engine::Image;
using engine::RectF;
using engine::SpriteDraw;

constexpr uint32_t INK = Image::Pack(43, 35, 64);
constexpr uint32_t CREAM = Image::Pack(255, 246, 222);

// A 60 × 60 panel with a 20-pixel border: an outline, a band of shade along its top edge, a flat middle; with
// `ragged`, its top edge also has a notch that stretching must not repeat.
Image Panel(bool ragged)
{
    Image image(60, 60, CREAM);
    for (int y = 0; y < 60; ++y)
    {
        for (int x = 0; x < 60; ++x)
        {
            if (x < 4 || y < 4 || x >= 56 || y >= 56)
            {
                image.At(x, y) = INK;
            }
            else if (y < 12)
            {
                image.At(x, y) = Image::Pack(200, 180 + y * 4, 120, 255 - y * 8);
            }
            else if (x < 12)
            {
                image.At(x, y) = Image::Pack(120 + x * 8, 90, 60);
            }
        }
    }
    if (ragged)
    {
        for (int y = 4; y < 12; ++y)
        {
            image.At(30, y) = Image::Pack(255, 0, 0);
        }
    }
    return image;
}

class RendererTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(target.ok());
        engine::SpriteInfo info;
        info.border = {20, 20, 20, 20};
        engine::SpriteLibrary::Add("Test/Panel", Panel(false), info);
        engine::SpriteLibrary::Add("Test/Ragged", Panel(true), info);
    }
    void TearDown() override
    {
        engine::SpriteLibrary::Reset();
    }

    static SpriteDraw Sliced(const char* sprite, RectF rect, float borderScale = 1.0f)
    {
        SpriteDraw d;
        d.sprite = sprite;
        d.rect = rect;
        d.sliced = true;
        d.borderScale = borderScale;
        return d;
    }
    // One frame of the given draws; the frame's stats.
    engine::Renderer::Stats Frame(const std::vector<SpriteDraw>& draws)
    {
        renderer.BeginFrame();
        renderer.Clear({0.0f, 0.0f, 0.0f, 1.0f});
        for (const SpriteDraw& d : draws)
        {
            EXPECT_TRUE(renderer.DrawSprite(d)) << d.sprite;
        }
        renderer.EndFrame();
        target.Present();
        return renderer.stats();
    }
    void Idle(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            renderer.BeginFrame();
            renderer.EndFrame();
        }
    }
    // Textures kept after the frames so far.
    int Kept()
    {
        renderer.BeginFrame();
        renderer.EndFrame();
        return renderer.stats().cachedSprites;
    }

    engine::OffscreenTarget target{320, 240};
    engine::Renderer renderer{target};
};

int ChannelDifference(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    }
    return worst;
}

struct SliceCase
{
    const char* sprite;
    int width;
    int height;
    float borderScale;
    bool flipX;
    bool flipY;
};

class NineSliceTest : public RendererTest, public ::testing::WithParamInterface<SliceCase>
{
};

// Drawn from its parts, a nine-slice shows what scaling the picture whole shows (to a rounding step), at any size,
// mirrored, with thinner borders, with borders shrunk into a box smaller than them, and with an edge that is not
// the same all along.
TEST_P(NineSliceTest, LooksAsThePictureScaledWhole)
{
    const SliceCase& c = GetParam();
    renderer.SetRepeatableFrames(true);
    SpriteDraw d =
        Sliced(c.sprite, {10.0f, 10.0f, static_cast<float>(c.width), static_cast<float>(c.height)}, c.borderScale);
    d.flipX = c.flipX;
    d.flipY = c.flipY;
    Frame({d});

    const engine::Sprite* sprite = engine::SpriteLibrary::Find(c.sprite);
    ASSERT_NE(sprite, nullptr);
    const int border[4] = {20, 20, 20, 20};
    Image expected = engine::ResampleSliced(sprite->image, {0, 0, 60, 60}, border, c.borderScale, c.width, c.height);
    if (c.flipX)
    {
        engine::FlipHorizontal(expected);
    }
    if (c.flipY)
    {
        engine::FlipVertical(expected);
    }
    int worst = 0, worstX = 0, worstY = 0;
    for (int y = 0; y < c.height; ++y)
    {
        for (int x = 0; x < c.width; ++x)
        {
            // Blended over the black of the frame, as the target holds it.
            uint32_t e = expected.At(x, y);
            float a = static_cast<float>(e >> 24) / 255.0f;
            auto over = [a](uint32_t v, int shift) {
                return static_cast<uint32_t>(std::lround(static_cast<float>((v >> shift) & 255) * a)) << shift;
            };
            uint32_t blended = over(e, 16) | over(e, 8) | over(e, 0);
            int diff = ChannelDifference(target.PixelAt(10 + x, 10 + y), blended);
            if (diff > worst)
            {
                worst = diff, worstX = x, worstY = y;
            }
        }
    }
    EXPECT_LE(worst, 2) << "at (" << worstX << ", " << worstY << ")";
}

INSTANTIATE_TEST_SUITE_P(Sizes, NineSliceTest,
                         ::testing::Values(SliceCase{"Test/Panel", 200, 120, 1.0f, false, false},
                                           SliceCase{"Test/Panel", 61, 200, 0.5f, true, false},
                                           SliceCase{"Test/Panel", 150, 90, 1.0f, true, true},
                                           SliceCase{"Test/Panel", 30, 24, 1.0f, false, false},
                                           SliceCase{"Test/Ragged", 200, 100, 1.0f, false, false},
                                           SliceCase{"Test/Ragged", 133, 77, 0.5f, true, true}));

TEST_F(RendererTest, APanelOfAnySizeSharesItsParts)
{
    Frame({Sliced("Test/Panel", {0, 0, 100, 80})});
    int first = Kept();
    EXPECT_LE(first, 9);
    // Other sizes at once and one after the other: the corners, the stretched edges and the middle are the same
    // textures, so nothing new is made.
    for (int i = 0; i < 20; ++i)
    {
        float grow = static_cast<float>(i * 7);
        engine::Renderer::Stats s = Frame(
            {Sliced("Test/Panel", {0, 0, 100 + grow, 80 + grow}), Sliced("Test/Panel", {150, 0, 60 + grow, 200})});
        EXPECT_EQ(s.spriteBuilds, 0) << "size step " << i;
    }
    EXPECT_EQ(Kept(), first);
    // An edge with a notch is made at its drawn size instead: a new width is a new texture.
    Frame({Sliced("Test/Ragged", {0, 0, 100, 80})});
    EXPECT_EQ(Frame({Sliced("Test/Ragged", {0, 0, 140, 80})}).spriteBuilds, 1) << "its top edge";
}

TEST_F(RendererTest, ASpriteKeepsAFewSizesAndDrawsFurtherOnesFromItsSource)
{
    engine::SpriteLibrary::Add("Test/Ball", Image(64, 64, Image::Pack(0, 200, 0)));
    int kept = 0;
    for (int i = 0; i < 12; ++i)
    {
        // Five sizes on screen at once, each frame another five, a second apart (so it does not count as a size
        // that keeps changing).
        Idle(60);
        std::vector<SpriteDraw> draws;
        for (int k = 0; k < 5; ++k)
        {
            SpriteDraw d;
            d.sprite = "Test/Ball";
            float side = static_cast<float>(10 + i * 5 + k);
            d.rect = {static_cast<float>(k * 60), 0.0f, side, side};
            draws.push_back(d);
        }
        Frame(draws);
        kept = std::max(kept, Kept());
    }
    EXPECT_LE(kept, 4 + 1) << "four sizes and the source size";
    // Every one of them still lands where it was asked, at its size.
    EXPECT_EQ(target.PixelAt(4 * 60 + 68, 30) & 0xffffffu, Image::Pack(0, 200, 0) & 0xffffffu);
    EXPECT_EQ(target.PixelAt(4 * 60 + 71, 30) & 0xffffffu, 0u);
}

TEST_F(RendererTest, EachFrameOfAnAnimationIsMadeAtItsDrawnSizeOnce)
{
    engine::SpriteInfo sheet;
    sheet.frameCount = 8;
    engine::SpriteLibrary::Add("Test/Run", Image(8 * 40, 40, Image::Pack(200, 0, 0)), sheet);
    auto frame = [&](int n) {
        SpriteDraw d;
        d.sprite = "Test/Run";
        d.frame = n;
        d.rect = {0, 0, 20, 20};
        return Frame({d});
    };
    int builds = 0;
    for (int n = 0; n < 8; ++n)
    {
        builds += frame(n).spriteBuilds;
    }
    EXPECT_EQ(builds, 8);
    for (int n = 0; n < 8; ++n)
    {
        EXPECT_EQ(frame(n).spriteBuilds, 0) << "frame " << n << ": eight frames are not a size that keeps changing";
    }
}

TEST_F(RendererTest, ReleasingUnusedTexturesKeepsOnlyWhatTheNextFrameDraws)
{
    SpriteDraw ball;
    ball.sprite = "Test/Ball";
    ball.rect = {0, 0, 30, 30};
    engine::SpriteLibrary::Add("Test/Ball", Image(64, 64, Image::Pack(0, 200, 0)));
    Frame({ball, Sliced("Test/Panel", {40, 40, 200, 150})});
    int both = Kept();
    ASSERT_GT(both, 1);
    Frame({ball});
    EXPECT_EQ(Kept(), both) << "kept a while without a release";
    renderer.ReleaseUnused();
    Frame({ball});
    EXPECT_EQ(Kept(), 1);
    EXPECT_EQ(Frame({Sliced("Test/Panel", {40, 40, 200, 150})}).spriteBuilds, both - 1) << "made again when drawn";
}

} // namespace
