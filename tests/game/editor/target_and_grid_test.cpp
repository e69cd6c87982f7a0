// Path handles (first-run correction, axis choice, minimum distance), the
// grid's cells and snapping, and a drag that keeps the grabbed point.
#include "engine/core/game_object.h"
#include "game/editor/grid_system.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/editor/target_controller.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

namespace
{
using engine::Vec2;
using engine::Vec3;
using game::GridSystem;
using testing_support::EditorFixture;

// Compares each axis within 0.0001, since the positions come out of float arithmetic and screen
// conversions and are rarely exact.
void ExpectNear(Vec3 a, Vec3 b, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(TargetHandle, FirstRunKeepsItAtLeastTheMinimumDistanceAway)
{
    // Pairs of stored target and handle position shown, both relative to the trap, with a minimum
    // distance of 0.8. A zero target goes to the right, and 0.5 up or right is stretched along its
    // own axis. A target 0.5 to the left instead keeps its x and gets y = 0.8. Targets already far
    // enough away, such as 2.0 or -1.44, stay as they are.
    const std::pair<Vec3, Vec3> cases[] = {{{0, 0, 0}, {0.8f, 0, 0}},    {{0, 0.5f, 0}, {0, 0.8f, 0}},
                                           {{0.5f, 0, 0}, {0.8f, 0, 0}}, {{-0.5f, 0, 0}, {-0.5f, 0.8f, 0}},
                                           {{2.0f, 0, 0}, {2.0f, 0, 0}}, {{0, -1.44f, 0}, {0, -1.44f, 0}}};
    for (const auto& [stored, shown] : cases)
    {
        // A new editor for each pair, because the correction belongs to the handle's first run and
        // one case must not leave anything for the next.
        EditorFixture f;
        f.Open();
        f.Load(EditorFixture::Level({EditorFixture::Entry("Traps/Bat", {0.0f, 0.0f, 0.0f}, stored)}));
        ExpectNear(f.Find("Traps/Bat")->target->transform().localPosition(), shown, "stored");
    }
}

struct HandleDrag : ::testing::Test
{
    EditorFixture f;
    // The bat's place. The walker stands 2.16 below it, three cells of 0.72, so the two traps and
    // their handles do not overlap under the finger.
    const Vec3 o{0.36f, -0.36f, 0.0f};
    void SetUp() override
    {
        f.Open();
        f.Load(EditorFixture::Level({EditorFixture::Entry("Traps/Walker", {o.x, o.y - 2.16f, 0.0f}, {2.0f, 0, 0}),
                                     EditorFixture::Entry("Traps/Bat", o, {2.0f, 0, 0})}));
    }
    // Drags from where the handle is now and returns its new offset from the trap. Calls in one
    // test build on each other: the second drag starts where the first one left the handle.
    Vec3 DragHandle(const std::string& trap, Vec3 to)
    {
        game::TargetController& handle = *f.Find(trap)->target;
        f.Drag(handle.transform().position(), {to, to});
        return handle.transform().position() - f.Find(trap)->transform().position();
    }
};

TEST_F(HandleDrag, AWalkersHandleStaysOnItsHorizontalLine)
{
    // The finger ends 1.0 to the right of the walker but 3.16 above it. The vertical part is
    // larger and is still dropped, which a handle choosing its nearer axis would not do.
    ExpectNear(DragHandle("Traps/Walker", {o.x + 1.0f, o.y + 1.0f, 0.0f}), {1.0f, 0.0f, 0.0f}, "up and right");
    EXPECT_EQ(f.Find("Traps/Walker")->target->mode(), game::TargetController::Mode::Horizontal);
}

TEST_F(HandleDrag, AFlyingHandleTakesTheNearerAxis)
{
    // The offset is (1, 3): the larger part wins, so x becomes 0 and y stays 3.
    ExpectNear(DragHandle("Traps/Bat", {o.x + 1.0f, o.y + 3.0f, 0.0f}), {0.0f, 3.0f, 0.0f}, "mostly up");
    // The handle now starts on the vertical axis and ends on the horizontal one, so the axis is
    // chosen from the finger's place and not fixed by an earlier drag.
    ExpectNear(DragHandle("Traps/Bat", {o.x + 3.0f, o.y + 1.0f, 0.0f}), {3.0f, 0.0f, 0.0f}, "mostly right");
    // The stored target follows the handle.
    ExpectNear(f.Find("Traps/Bat")->GetObjectData().target, {3.0f, 0.0f, 0.0f}, "record");
}

TEST_F(HandleDrag, AHandleDraggedOntoItsTrapIsHeldTheMinimumAway)
{
    // At 0.3 to the left the handle is pushed out to 0.8 on the same side. The next case has x =
    // 0.2 and y = -0.01: x is larger, so it goes to 0.8 on the right.
    ExpectNear(DragHandle("Traps/Bat", {o.x - 0.3f, o.y, 0.0f}), {-0.8f, 0.0f, 0.0f}, "left side");
    ExpectNear(DragHandle("Traps/Bat", {o.x + 0.2f, o.y - 0.01f, 0.0f}), {0.8f, 0.0f, 0.0f}, "right side");
    // Exactly on the trap there is no side to keep, and the handle goes to the right, as an
    // all-zero stored target does on the first run.
    ExpectNear(DragHandle("Traps/Walker", {o.x, o.y - 2.16f, 0.0f}), {0.8f, 0.0f, 0.0f}, "on the trap");
}

TEST(PlacedObjectDrag, TheGrabbedPointStaysUnderTheFingerAndTheDepthIsKept)
{
    EditorFixture f;
    f.Open();
    game::LevelObjectData gun = EditorFixture::Entry("Traps/Gun", {1.0f, 1.0f, 2.0f});
    f.Load(EditorFixture::Level({gun}));
    game::LevelObjectController& c = *f.Find("Traps/Gun");
    // The gun's centre is at (1, 1), so this point is 0.1 right of it and 0.1 below. That offset
    // must hold throughout: with the finger ending at (-2, 1.5) the centre ends at (-2.1, 1.6),
    // and z keeps its 2.
    const Vec3 grab{1.1f, 0.9f, 0.0f};
    f.Drag(grab, {{0.0f, 0.0f, 0.0f}, {-2.0f, 1.5f, 0.0f}});
    ExpectNear(c.transform().position(), {-2.0f - 0.1f, 1.5f + 0.1f, 2.0f}, "after the drag");
    // One drag is one step of the history.
    EXPECT_EQ(f.editor().history().undoCount(), 2u);
}

TEST(Grid, CellsAndPlacesOfTheDefaultGrid)
{
    testing_support::AppHarness h;
    engine::GameObject& o = h.runtime().CreateObject("GridSystem");
    auto& grid = o.AddComponent<GridSystem>();
    h.Step();
    // 14 columns and 8 rows of 0.72 round the origin, so x runs from -5.04 to 5.04 and y from
    // -2.88 to 2.88.
    EXPECT_NEAR(grid.size().x, 10.08f, 1e-4f);
    EXPECT_NEAR(grid.size().y, 5.76f, 1e-4f);
    // For (0.1, 0.1): (0.1 + 5.04) / 0.72 is 7.14 and (0.1 + 2.88) / 0.72 is 4.14, giving cell (7,
    // 4). Points outside are held to the border cells, and so is the far corner (5.04, 2.88),
    // which would otherwise give column 14 and row 8.
    const std::pair<Vec2, Vec2> cells[] = {{{0.1f, 0.1f}, {7, 4}}, {{-100, 0}, {0, 4}},    {{100, 0}, {13, 4}},
                                           {{0.1f, 100}, {7, 7}},  {{0.1f, -100}, {7, 0}}, {{5.04f, 2.88f}, {13, 7}}};
    for (const auto& [pos, cell] : cells)
    {
        const Vec2 got = grid.GetCoordinates(pos);
        EXPECT_EQ(got.x, cell.x) << pos.x << "," << pos.y;
        EXPECT_EQ(got.y, cell.y) << pos.x << "," << pos.y;
    }
    // Cell (7, 4) begins at -5.04 + 7 x 0.72 = 0 and -2.88 + 4 x 0.72 = 0, so the middle of a
    // one-cell object lies at 0.36 on both axes.
    const Vec2 one = grid.GetPosition({7, 4}, {1, 1}, {});
    EXPECT_NEAR(one.x, 0.36f, 1e-5f);
    EXPECT_NEAR(one.y, 0.36f, 1e-5f);
    // A 2 x 1 object in the last column sticks out by a cell.
    EXPECT_NEAR(grid.GetPosition({13, 0}, {2, 1}, {}).x, 5.04f, 1e-5f);
}

TEST(Grid, ABrickSnapsToTheCellUnderTheFinger)
{
    EditorFixture f;
    f.Open();
    f.Load(EditorFixture::Level({EditorFixture::Entry("Bricks/Level1/Block", {0.36f, 0.36f, 0.0f})}));
    // With the left edge at -6.48 and the bottom at -3.6, the last finger position (-2.9, 1.5)
    // falls in column 4 and row 7: 3.58 / 0.72 is 4.97 and 5.1 / 0.72 is 7.08. That cell's centre
    // is (-3.24, 1.8).
    f.Drag({0.4f, 0.3f, 0.0f}, {{1.0f, 1.0f, 0.0f}, {-2.9f, 1.5f, 0.0f}});
    // The editor's grid is 18 x 10 cells of 0.72 round the origin: cell centres at 0.36 + 0.72 k.
    ExpectNear(f.Find("Bricks/Level1/Block")->transform().position(), {-3.24f, 1.8f, 0.0f}, "snapped");
}

} // namespace
