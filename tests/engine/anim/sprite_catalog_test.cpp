// The sprite catalog read from the art build's manifest.
#include "engine/anim/sprite_catalog.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
using engine::ManifestSpriteCatalog;

// Looks up sprites and frames in a manifest kept beside this source file, and checks that unknown
// names give an empty optional. A load that fails still returns a catalog, one that holds no
// sprites.
TEST(ManifestSpriteCatalogTest, KnowsEachSpritesFramesAndTheirNames)
{
    testing_support::LogCapture log;
    auto catalog = ManifestSpriteCatalog::Load(std::filesystem::path(__FILE__).parent_path() / "data" / "sprites" /
                                               "manifest.json");
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
    EXPECT_EQ(catalog->FrameCount("Test/idle"), 1);
    EXPECT_EQ(catalog->FrameCount("Test/turn"), 3);
    EXPECT_EQ(catalog->FrameIndex("Test/turn", "turn_b"), 1);
    EXPECT_EQ(catalog->FrameIndex("Test/turn", "walk_1"), std::nullopt);
    EXPECT_EQ(catalog->FrameCount("Test/nothing"), std::nullopt);
    EXPECT_EQ(catalog->FrameIndex("Test/nothing", "turn_b"), std::nullopt);
}

TEST(ManifestSpriteCatalogTest, AMissingOrBrokenManifestIsReportedAndKnowsNoSprite)
{
    testing_support::TempDir dir;
    const auto broken = dir.path() / "broken.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens it. It stops inside the array, which makes it invalid JSON.
    std::ofstream(broken) << R"({"sprites": [)";
    for (const auto& file : {dir.path() / "none.json", broken})
    {
        // A new capture in each pass keeps the error count separate for each file.
        testing_support::LogCapture log;
        auto catalog = ManifestSpriteCatalog::Load(file);
        EXPECT_EQ(catalog->size(), 0u);
        EXPECT_TRUE(log.Contains("Sprite manifest " + file.string() + ": ")) << log.Dump();
        EXPECT_EQ(log.ErrorCount(), 1);
    }
}

} // namespace
