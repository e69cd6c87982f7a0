// The check a level gets before it is saved or mailed: what it lacks to be
// played is named, and the save goes ahead.
#include "engine/core/file_read.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_validation.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using game::LevelData;
using game::LevelValidation;
using testing_support::EditorFixture;

// Each level in the table goes through Check, and the whole warning list is compared, so a
// missing, extra or reordered warning fails the case. The cases pin the messages' counts and
// names, not just that something was reported.
TEST(LevelValidation, NamesEachFaultOnce)
{
    auto entry = [](const char* path, engine::Vec3 pos) { return EditorFixture::Entry(path, pos); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        LevelData level;
        std::vector<std::string> warnings;
    };
    // The play area's edges show in pairs: x 6.4 passes and 6.5 does not, y -3.6 passes and -3.7
    // does not. A NaN position is counted as outside and also reported as beyond the limits, while
    // y 40 is merely outside. Two copies of 'Traps/Nothing' give one warning. One added door reads
    // "2 doors" because EditorFixture::Level brings a door and a treasure of its own.
    const Case cases[] = {
        {EditorFixture::Level({entry("Traps/Spike", {6.4f, -3.6f, 0.0f})}), {}},
        {LevelData{}, {"no door", "no treasure"}},
        {EditorFixture::Level({entry("Items/Door", {0.0f, 0.0f, 0.0f}), entry("Items/Treasure", {1.0f, 0.0f, 0.0f}),
                               entry("Items/Treasure", {2.0f, 0.0f, 0.0f})}),
         {"2 doors", "3 treasures"}},
        {EditorFixture::Level({entry("Traps/Spike", {6.5f, 0.0f, 0.0f}), entry("Traps/Fire", {0.0f, -3.7f, 0.0f}),
                               entry("Traps/Bomb", {nan, 0.0f, 0.0f})}),
         {"3 objects outside the play area", "beyond the game's limits: object 4 'Traps/Bomb': pos.x is not a number"}},
        {EditorFixture::Level({entry("Traps/Spike", {0.0f, 40.0f, 0.0f})}), {"1 object outside the play area"}},
        {EditorFixture::Level({entry("Traps/Nothing", {0.0f, 0.0f, 0.0f}), entry("Traps/Nothing", {1.0f, 0.0f, 0.0f}),
                               entry("Bullets/Bullet", {1.0f, 0.0f, 0.0f})}),
         {"unknown object 'Traps/Nothing'", "unknown object 'Bullets/Bullet'"}},
    };
    EditorFixture f;
    f.Open();
    for (const Case& c : cases)
    {
        // Check takes the lookup of known templates as a callback; here the opened editor answers
        // it.
        const auto warnings =
            LevelValidation::Check(c.level, [&f](const std::string& p) { return f.editor().IsKnownTemplate(p); });
        EXPECT_EQ(warnings, c.warnings) << c.level.ToJsonString();
    }
}

// Save returns true and writes the file even when warnings exist; they appear in the status alone.
// The second save shows that warnings from the first do not linger.
TEST(LevelValidation, ASaveOfAnUnplayableLevelHappensWithAWarning)
{
    EditorFixture f;
    f.Open();
    f.Load(LevelData{});
    ASSERT_TRUE(f.editor().Save("empty"));
    EXPECT_EQ(f.editor().status(), "Saved empty.json, but: no door, no treasure");
    EXPECT_TRUE(engine::ReadRegularFile(f.DataFolder() / "empty.json", 1u << 20).ok());
    f.Load(EditorFixture::Level());
    ASSERT_TRUE(f.editor().Save("fine"));
    EXPECT_EQ(f.editor().status(), "Saved fine.json");
}

} // namespace
