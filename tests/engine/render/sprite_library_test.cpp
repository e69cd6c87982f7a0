// Sprites by resource path: the build's manifest, PNGs without an entry, broken files.
#include "engine/core/assets.h"
#include "engine/render/sprite_library.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
using engine::Image;
using engine::SpriteLibrary;

class SpriteLibraryTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        engine::SetAssetDir(dir.path());
        SpriteLibrary::Reset();
        std::filesystem::create_directories(dir.path() / "sprites/Chars");
    }
    void TearDown() override
    {
        SpriteLibrary::Reset();
        engine::SetAssetDir({});
    }
    void Write(const std::string& relative, const std::string& text)
    {
        std::ofstream(dir.path() / relative, std::ios::binary) << text;
    }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
};

TEST_F(SpriteLibraryTest, ManifestGivesSizesPivotFramesAndBorder)
{
    ASSERT_TRUE(engine::SavePng(Image(120, 40, Image::Pack(10, 20, 30)), dir.path() / "sprites/Chars/run.png"));
    Write("sprites/manifest.json", R"({"format": 1, "scale": 2, "pixelsPerUnit": 200, "sprites": {
        "Chars/run": {"file": "Chars/run.png", "width": 120, "height": 40, "pixelsPerUnit": 200,
                      "pivot": [0.5, 1], "frameWidth": 40, "frameHeight": 40, "frameCount": 3,
                      "frames": ["run_0", "run_1", "jump"], "border": [4, 2, 4, 2]}}})");
    const engine::SpriteInfo* info = SpriteLibrary::Info("Chars/run");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->frameCount, 3);
    EXPECT_FLOAT_EQ(info->pixelsPerUnit, 200.0f);
    EXPECT_FLOAT_EQ(info->pivotY, 1.0f);
    EXPECT_FLOAT_EQ(info->worldWidth(), 0.2f);
    EXPECT_TRUE(info->sliced());
    EXPECT_EQ(SpriteLibrary::FrameIndex("Chars/run", "jump"), 2);
    EXPECT_EQ(SpriteLibrary::FrameIndex("Chars/run", "fly"), -1);
    EXPECT_EQ(SpriteLibrary::Paths(), std::vector<std::string>{"Chars/run"});

    const engine::Sprite* sprite = SpriteLibrary::Find("Chars/run");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->image.width, 120);
    EXPECT_EQ(sprite->image.At(5, 5), Image::Pack(10, 20, 30));
    engine::PixelRect third = sprite->FrameRect(2);
    EXPECT_EQ(third.x, 80);
    EXPECT_EQ(third.width, 40);
    EXPECT_EQ(sprite->FrameRect(99).x, 80) << "frames beyond the sheet clamp to the last";
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(SpriteLibraryTest, PngWithoutAnEntryLoadsWithDefaults)
{
    ASSERT_TRUE(engine::SavePng(Image(50, 30, Image::Pack(1, 2, 3)), dir.path() / "sprites/Chars/loose.png"));
    const engine::Sprite* sprite = SpriteLibrary::Find("Chars/loose");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->info.frameWidth, 50);
    EXPECT_EQ(sprite->info.frameCount, 1);
    EXPECT_FLOAT_EQ(sprite->info.pixelsPerUnit, 100.0f);
    EXPECT_FLOAT_EQ(sprite->info.pivotX, 0.5f);
}

TEST_F(SpriteLibraryTest, BrokenFilesAreReportedAndNeverCrash)
{
    Write("sprites/manifest.json", "{ not json");
    Write("sprites/Chars/corrupt.png", "\x89PNG\r\n\x1a\n garbage");
    EXPECT_EQ(SpriteLibrary::Info("Chars/corrupt"), nullptr);
    EXPECT_TRUE(log.Contains("Sprite manifest")) << log.Dump();
    EXPECT_EQ(SpriteLibrary::Find("Chars/corrupt"), nullptr);
    EXPECT_EQ(SpriteLibrary::Find("Chars/corrupt"), nullptr);
    EXPECT_TRUE(log.Contains("Missing sprite 'Chars/corrupt' (cannot decode")) << log.Dump();
    EXPECT_EQ(SpriteLibrary::Find("Chars/none"), nullptr);
    EXPECT_EQ(SpriteLibrary::Find("/etc/passwd"), nullptr);
    EXPECT_EQ(SpriteLibrary::Find(""), nullptr);
    int missing = 0;
    for (const auto& line : log.lines())
    {
        missing += line.text.rfind("Missing sprite", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(missing, 3) << "each missing path is reported once\n" << log.Dump();
}

TEST_F(SpriteLibraryTest, SpritesAddedAtRunTimeReplaceAndBumpTheVersion)
{
    SpriteLibrary::Add("Banner/today", Image(8, 4, Image::Pack(1, 1, 1)));
    const engine::Sprite* first = SpriteLibrary::Find("Banner/today");
    ASSERT_NE(first, nullptr);
    unsigned version = first->version;
    SpriteLibrary::Add("Banner/today", Image(16, 8, Image::Pack(2, 2, 2)));
    const engine::Sprite* second = SpriteLibrary::Find("Banner/today");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->version, version);
    EXPECT_EQ(second->info.frameWidth, 16);
    SpriteLibrary::Remove("Banner/today");
    SpriteLibrary::Add("Banner/other", Image(1, 1));
    EXPECT_EQ(SpriteLibrary::Find("Banner/today"), nullptr);
}

} // namespace
