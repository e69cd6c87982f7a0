// A level record, however it was made, becomes a scene that plays: objects the one screen cannot use are left
// out with a line saying which and why, a record with too many objects places the first ones, and the rest of
// the level is built and plays on.
#include "game/levels/level_limits.h"

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "game/objects/item.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

namespace
{
using game::LevelLimits;
using game::LevelObjectData;
using testing_support::AppHarness;
using testing_support::FixtureLevel;
using testing_support::PlayScene;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

struct ExtremeCase
{
    const char* name;
    std::function<void(LevelObjectData&)> change;
    // The end of the skip line, or "" when the object is placed.
    std::string skipped;
};

void PrintTo(const ExtremeCase& c, std::ostream* out)
{
    *out << c.name;
}

const ExtremeCase EXTREMES[] = {
    {"HugeBrick", [](LevelObjectData& e) { e.scale = {1e10f, 1e10f, 1}; }, "scale.x is 1e+10, beyond 100"},
    {"FarWalker",
     [](LevelObjectData& e) {
         e.path = "Traps/Walker";
         e.pos.x = 3e7f;
         e.target.x = 2;
     },
     "pos.x is 3e+07, beyond 1000"},
    {"ShearedHugeBrick",
     [](LevelObjectData& e) {
         e.rot = {30, 20, 0};
         e.scale = {1e12f, 1e12f, 1};
     },
     "scale.x is 1e+12, beyond 100"},
    {"EndlessPatrol",
     [](LevelObjectData& e) {
         e.path = "Traps/Walker";
         e.target.x = 1e9f;
     },
     "target.x is 1e+09, beyond 2000"},
    {"NoScale", [](LevelObjectData& e) { e.scale = {}; }, "scale.x is 0, too thin (below 0.01)"},
    {"ThinWall", [](LevelObjectData& e) { e.scale.y = -0.001f; }, "scale.y is -0.001, too thin (below 0.01)"},
    {"NaNPosition", [](LevelObjectData& e) { e.pos.y = NaN; }, "pos.y is not a number"},
    {"InfiniteTurn", [](LevelObjectData& e) { e.rot.z = std::numeric_limits<float>::infinity(); },
     "rot.z is infinite"},
    // At the bounds the object is placed.
    {"LargestBrick", [](LevelObjectData& e) { e.scale = {-100, 100, 100}; }, ""},
    {"FarthestBrick", [](LevelObjectData& e) { e.pos = {1000, -1000, 1000}; }, ""},
    {"ManyTurns", [](LevelObjectData& e) { e.rot = {1e30f, 720, -3600}; }, ""},
};

class ExtremeObjectTest : public ::testing::TestWithParam<ExtremeCase>
{
};

TEST_P(ExtremeObjectTest, IsLeftOutWithItsReasonOrPlacedAndTheLevelPlays)
{
    const ExtremeCase& c = GetParam();
    AppHarness h;
    PlayScene play{h};
    FixtureLevel level;
    level.Floor(-5.76f, 5.76f).Door(-4.32f).Treasure(4.32f).Add("Bricks/Level1/Block", -1.44f, -2.52f);
    const std::size_t index = level.data.objects.size() - 1;
    c.change(level.data.objects[index]);
    const std::string path = level.data.objects[index].path;
    play.Start(level.data);

    std::size_t placed = h.runtime().FindAll<game::Item>().size();
    const std::string line = "Level object " + std::to_string(index) + " '" + path + "' skipped: " + c.skipped;
    if (c.skipped.empty())
    {
        EXPECT_FALSE(h.log().Contains("skipped")) << h.log().Dump();
        EXPECT_EQ(placed, level.data.objects.size());
    }
    else
    {
        EXPECT_EQ(h.log().Count(line), 1) << h.log().Dump();
        EXPECT_EQ(placed, level.data.objects.size() - 1);
    }
    // The rest of the level plays: the character comes out and runs.
    ASSERT_TRUE(play.TapAndWaitForCharacter()) << h.log().Dump();
    h.Step(120);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtremeObjectTest, ::testing::ValuesIn(EXTREMES),
                         [](const ::testing::TestParamInfo<ExtremeCase>& info) { return info.param.name; });

// Bricks stacked at one point, at the cap and past it: the first MAX_OBJECTS are built (one line says so when
// there are more), and the pile plays.
TEST(ObjectCapTest, StackedObjectsUpToTheCapArePlacedAndPlay)
{
    for (std::size_t count : {LevelLimits::MAX_OBJECTS, LevelLimits::MAX_OBJECTS + 1, 3 * LevelLimits::MAX_OBJECTS})
    {
        SCOPED_TRACE(std::to_string(count) + " stacked bricks");
        AppHarness h;
        PlayScene play{h};
        FixtureLevel level;
        level.Door(-4.32f).Treasure(4.32f);
        while (level.data.objects.size() < count)
        {
            level.Add("Bricks/Level1/Floor", 0.0f, -3.24f);
        }
        play.Start(level.data);
        EXPECT_EQ(h.runtime().FindAll<game::Item>().size(), LevelLimits::MAX_OBJECTS);
        const std::string capLine = "Level has " + std::to_string(count) + " objects; only the first 2000 are placed";
        EXPECT_EQ(h.log().Count(capLine), count > LevelLimits::MAX_OBJECTS ? 1 : 0) << h.log().ErrorCount();
        EXPECT_LE(engine::PhysicsWorld::Of(h.runtime()).bodyCount(), static_cast<int>(LevelLimits::MAX_OBJECTS) + 16);
        play.Tap();
        h.Step(120);
    }
}

} // namespace
