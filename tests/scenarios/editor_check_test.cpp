// The editor's check: the solver searches the level off the editor's frames
// and answers "Winnable in N taps" with the path drawn over the level and
// the taps kept as the proof, or "No win found within T frames"; an edit or
// a second press stops it.
#include "app/replay_runner.h"
#include "app/solver_level_check.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/editor/object_control_panel.h"
#include "game/editor/solver_trace.h"
#include "game/levels/scenes.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using engine::Vec3;
using game::LevelData;
using testing_support::EditorFixture;

constexpr float CELL = 0.72f;

// The door and the treasure of a new level on a floor from wall to wall.
LevelData Floor(std::vector<game::LevelObjectData> extra = {})
{
    std::vector<game::LevelObjectData> objects;
    for (int c = 0; c < 18; ++c)
    {
        objects.push_back(
            EditorFixture::Entry("Bricks/Level1/Floor", {-6.12f + CELL * static_cast<float>(c), -3.24f, 0.0f}));
    }
    for (auto& e : extra)
    {
        objects.push_back(std::move(e));
    }
    return EditorFixture::Level(std::move(objects));
}

struct Check : ::testing::Test
{
    EditorFixture f;
    void SetUp() override
    {
        // The game's search, but one that gives up after two taps: enough for these small levels.
        LevelSolver::Settings settings;
        settings.windows = false;
        settings.centre = false;
        settings.maxTaps = 2;
        f.harness().services().Own<game::LevelChecker>(std::make_unique<SolverLevelChecker>(settings));
        f.Open();
    }
    std::vector<engine::GameObject*> Dots()
    {
        return f.editor().trace->dots();
    }
    // Presses Check and lets the editor run until the check is over; the frames it took.
    long RunCheck()
    {
        const long start = engine::Time::frameCount();
        f.TapWidget("Check");
        f.harness().StepUntil([this] { return !f.editor().isChecking(); }, 20000);
        return engine::Time::frameCount() - start;
    }
};

TEST_F(Check, AWinnableLevelGetsItsTapsItsPathAndItsProof)
{
    f.Load(Floor());
    const LevelData level = f.Content();
    const long frames = RunCheck();
    ASSERT_FALSE(f.editor().isChecking());
    // The editor ran its frames all along: a win takes some 250 frames of play, the path as many again,
    // so the check took a few of the editor's frames, a slice each.
    EXPECT_GE(frames, 4);
    EXPECT_EQ(f.editor().status(), "Winnable in 1 tap");
    ASSERT_NE(f.editor().proof(), nullptr);
    EXPECT_TRUE(f.editor().proof()->Proves(level));
    EXPECT_EQ(PlayLevelRecord(level, f.editor().proof()->replay).result, ReplayOutcome::Result::WON);
    // The path runs from the door to the treasure, a dot every few frames.
    const std::vector<engine::GameObject*> dots = Dots();
    ASSERT_GT(dots.size(), 10u);
    EXPECT_LT(dots.front()->transform().position().x, -4.0f);
    EXPECT_GT(dots.back()->transform().position().x, 3.5f);
    EXPECT_EQ(dots.front()->GetComponent<engine::SpriteRenderer>()->sprite(), f.editor().trace->dot);
    // The path is no placed object: the level is as it was.
    EXPECT_EQ(f.Content(), level);

    // An edit takes the path away with the proof.
    f.panel().Select(f.Find("Items/Treasure"));
    f.panel().Flip();
    f.Step(3);
    EXPECT_TRUE(Dots().empty());
    EXPECT_EQ(f.editor().proof(), nullptr);
}

TEST_F(Check, ALevelNoTapCanWinIsNoWinAndAnEditOrASecondPressStopsACheck)
{
    // The door boxed in by bricks: no tap takes the character anywhere.
    std::vector<game::LevelObjectData> walls;
    for (float y : {-2.52f, -1.8f})
    {
        walls.push_back(EditorFixture::Entry("Bricks/Level1/Wall", {-6.12f, y, 0.0f}));
        walls.push_back(EditorFixture::Entry("Bricks/Level1/Wall", {-4.68f, y, 0.0f}));
    }
    for (float x : {-6.12f, -5.4f, -4.68f})
    {
        walls.push_back(EditorFixture::Entry("Bricks/Level1/Wall", {x, -1.08f, 0.0f}));
    }
    f.Load(Floor(walls));
    RunCheck();
    EXPECT_EQ(f.editor().status(), "No win found within 2400 frames");
    EXPECT_EQ(f.editor().proof(), nullptr);
    EXPECT_TRUE(Dots().empty());

    f.TapWidget("Check");
    ASSERT_TRUE(f.editor().isChecking());
    f.TapWidget("Check");
    EXPECT_FALSE(f.editor().isChecking());
    EXPECT_EQ(f.editor().status(), "Check stopped");

    f.TapWidget("Check");
    ASSERT_TRUE(f.editor().isChecking());
    f.panel().Select(f.Find("Items/Treasure"));
    f.panel().Flip();
    f.Step(3);
    EXPECT_FALSE(f.editor().isChecking());
    EXPECT_EQ(f.editor().status(), "Check stopped: the level changed");
}

TEST(CheckWithoutSolver, SaysSo)
{
    EditorFixture f;
    f.Open();
    f.TapWidget("Check");
    EXPECT_FALSE(f.editor().isChecking());
    EXPECT_EQ(f.editor().status(), "No check in this version of the game");
}

} // namespace
