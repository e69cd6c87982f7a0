// Scaling pictures once to their drawn size: averaging, no dark fringes, nine-slices, flips.
#include "engine/render/image.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
using engine::Image;

int Channel(uint32_t p, int shift)
{
    return static_cast<int>((p >> shift) & 255);
}

TEST(ImageTest, ShrinkingAveragesTheArea)
{
    // A 4 × 2 checker of black and white halves to 2 × 1 mid grey.
    Image src(4, 2);
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            src.At(x, y) = (x + y) % 2 ? Image::Pack(255, 255, 255) : Image::Pack(0, 0, 0);
        }
    }
    Image half = engine::Resample(src, {0, 0, 4, 2}, 2, 1);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    for (int x = 0; x < 2; ++x)
    {
        EXPECT_NEAR(Channel(half.At(x, 0), 16), 128, 1);
        EXPECT_EQ(Channel(half.At(x, 0), 24), 255);
    }
}

TEST(ImageTest, TransparentNeighboursLeaveNoDarkFringe)
{
    // Opaque red beside fully transparent black: the blend stays red, only alpha drops.
    Image src(4, 1);
    src.At(0, 0) = src.At(1, 0) = Image::Pack(255, 0, 0);
    src.At(2, 0) = src.At(3, 0) = 0;
    Image out = engine::Resample(src, {0, 0, 4, 1}, 3, 1);
    uint32_t edge = out.At(1, 0);
    EXPECT_EQ(Channel(edge, 16), 255);
    EXPECT_EQ(Channel(edge, 8), 0);
    EXPECT_NEAR(Channel(edge, 24), 128, 1);
    EXPECT_EQ(out.At(2, 0) >> 24, 0u);
}

TEST(ImageTest, GrowingInterpolatesAndSameSizeCopies)
{
    Image src(2, 1);
    src.At(0, 0) = Image::Pack(0, 0, 0);
    src.At(1, 0) = Image::Pack(200, 200, 200);
    Image out = engine::Resample(src, {0, 0, 2, 1}, 4, 1);
    EXPECT_EQ(Channel(out.At(0, 0), 16), 0);
    EXPECT_EQ(Channel(out.At(3, 0), 16), 200);
    EXPECT_GT(Channel(out.At(1, 0), 16), 0);
    EXPECT_LT(Channel(out.At(2, 0), 16), 200);
    EXPECT_LT(Channel(out.At(1, 0), 16), Channel(out.At(2, 0), 16));
    // A part of the image at its own size is an exact copy.
    Image part = engine::Resample(src, {1, 0, 1, 1}, 1, 1);
    EXPECT_EQ(part.At(0, 0), src.At(1, 0));
    // A part reaching outside the image is clipped to it.
    EXPECT_EQ(engine::Resample(src, {1, 0, 5, 5}, 1, 1).At(0, 0), src.At(1, 0));
}

TEST(ImageTest, NineSliceKeepsCornersAndStretchesTheMiddle)
{
    // 6 × 6: a 2 px red frame around a blue middle.
    Image src(6, 6);
    for (int y = 0; y < 6; ++y)
    {
        for (int x = 0; x < 6; ++x)
        {
            bool frame = x < 2 || y < 2 || x >= 4 || y >= 4;
            src.At(x, y) = frame ? Image::Pack(255, 0, 0) : Image::Pack(0, 0, 255);
        }
    }
    const int border[4] = {2, 2, 2, 2};
    Image out = engine::ResampleSliced(src, {0, 0, 6, 6}, border, 1.0f, 40, 20);
    ASSERT_EQ(out.width, 40);
    for (int x : {0, 1, 38, 39})
    {
        EXPECT_EQ(out.At(x, 10), Image::Pack(255, 0, 0)) << x;
    }
    EXPECT_EQ(out.At(2, 10), Image::Pack(0, 0, 255));
    EXPECT_EQ(out.At(37, 10), Image::Pack(0, 0, 255));
    EXPECT_EQ(out.At(20, 1), Image::Pack(255, 0, 0));
    EXPECT_EQ(out.At(20, 2), Image::Pack(0, 0, 255));
    // Doubled borders; and a box smaller than its borders still fills.
    Image thick = engine::ResampleSliced(src, {0, 0, 6, 6}, border, 2.0f, 40, 20);
    EXPECT_EQ(thick.At(3, 10), Image::Pack(255, 0, 0));
    EXPECT_EQ(thick.At(4, 10), Image::Pack(0, 0, 255));
    Image tiny = engine::ResampleSliced(src, {0, 0, 6, 6}, border, 4.0f, 3, 3);
    EXPECT_EQ(tiny.width, 3);
    EXPECT_EQ(tiny.At(0, 0), Image::Pack(255, 0, 0));
}

TEST(ImageTest, FlipsMirrorRowsAndColumns)
{
    Image img(3, 2);
    for (int i = 0; i < 6; ++i)
    {
        img.pixels[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
    }
    Image h = img;
    engine::FlipHorizontal(h);
    EXPECT_EQ(h.pixels, (std::vector<uint32_t>{2, 1, 0, 5, 4, 3}));
    Image v = img;
    engine::FlipVertical(v);
    EXPECT_EQ(v.pixels, (std::vector<uint32_t>{3, 4, 5, 0, 1, 2}));
}

TEST(ImageTest, TheSizeAHeaderDeclaresIsReadWithoutDecoding)
{
    testing_support::TempDir dir;
    const auto file = dir.path() / "small.png";
    ASSERT_TRUE(engine::SavePng(Image(37, 19, 0xff336699u), file));
    std::ifstream in(file, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<engine::ImageSize> real = engine::ReadImageSize(png.data(), png.size());
    ASSERT_TRUE(real);
    EXPECT_EQ(real->width, 37);
    EXPECT_EQ(real->height, 19);

    // A few bytes may declare a picture far too large to decode.
    std::string huge = png.substr(0, 16) + std::string("\x00\x00\xea\x60\x00\x00\xc3\x50", 8);
    std::optional<engine::ImageSize> declared = engine::ReadImageSize(huge.data(), huge.size());
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->width, 60000);
    EXPECT_EQ(declared->height, 50000);

    const std::string page = "<html>no picture</html>";
    EXPECT_FALSE(engine::ReadImageSize(page.data(), page.size()));
    EXPECT_FALSE(engine::ReadImageSize(png.data(), 20)) << "a header cut short";
    EXPECT_FALSE(engine::ReadImageSize(nullptr, 10));
}

} // namespace
