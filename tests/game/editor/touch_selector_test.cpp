// The finger's marker: it shows while the finger is down, follows it,
// notes the first placed object it touches, and a press destroys nothing.
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/headless/scripted_input.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/editor/touch_point.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
using testing_support::EditorFixture;

struct Touch : ::testing::Test
{
    EditorFixture f;
    engine::ScriptedInput* script = nullptr;
    long frame = 0;

    void SetUp() override
    {
        f.Open();
        script = &engine::ScriptedInput::Of(f.harness().runtime());
    }
    // The marker (inactive while no finger is down, so looked up among all objects).
    game::TouchPoint& Marker()
    {
        for (engine::GameObject* o : f.harness().runtime().Objects())
        {
            if (auto* p = o->GetComponent<game::TouchPoint>())
            {
                return *p;
            }
        }
        ADD_FAILURE() << "no touch marker";
        throw std::runtime_error("no touch marker");
    }
    void Press(engine::Vec3 at)
    {
        frame = engine::Time::frameCount();
        script->Press(0, EditorFixture::ToScreen(at), frame);
        f.Step(2);
    }
    void MoveTo(engine::Vec3 at)
    {
        script->Move(0, EditorFixture::ToScreen(at), engine::Time::frameCount());
        f.Step(2);
    }
    void Release()
    {
        script->Release(0, engine::Time::frameCount());
        f.Step(2);
    }
};

TEST_F(Touch, SlidingOverTwoObjectsNotesTheFirstUntilTheFingerLeavesIt)
{
    f.Load(EditorFixture::Level({EditorFixture::Entry("Traps/Spike", {-2.0f, 1.0f, 0.0f}),
                                 EditorFixture::Entry("Traps/Gun", {-1.5f, 1.0f, 0.0f}),
                                 EditorFixture::Entry("Traps/Fire", {2.0f, 1.0f, 0.0f})}));
    // Drags of the empty place between the objects: the finger slides, nothing moves with it.
    Press({-3.5f, 1.0f, 0.0f});
    EXPECT_TRUE(Marker().gameObject().activeSelf());
    EXPECT_FALSE(Marker().isTouchObject());
    MoveTo({-2.0f, 1.0f, 0.0f});
    EXPECT_TRUE(Marker().isTouchObject());
    EXPECT_EQ(Marker().selectedObject(), "Spike");
    // Spike and gun overlap here: the spike stays noted.
    MoveTo({-1.75f, 1.0f, 0.0f});
    EXPECT_EQ(Marker().selectedObject(), "Spike");
    // Off the spike, still on the gun: nothing noted until the next object is entered.
    MoveTo({-1.4f, 1.0f, 0.0f});
    EXPECT_FALSE(Marker().isTouchObject());
    MoveTo({2.0f, 1.0f, 0.0f});
    EXPECT_TRUE(Marker().isTouchObject());
    EXPECT_EQ(Marker().selectedObject(), "Fire");
    Release();
    EXPECT_FALSE(Marker().gameObject().activeSelf());
    EXPECT_TRUE(f.harness().log().Contains("Dis"));
    // Hiding does not reset what was noted.
    EXPECT_TRUE(Marker().isTouchObject());
}

TEST_F(Touch, LeavingEitherOfTwoSameNamedObjectsClearsTheNote)
{
    f.Load(EditorFixture::Level({EditorFixture::Entry("Traps/Spike", {-2.0f, 1.0f, 0.0f}),
                                 EditorFixture::Entry("Traps/Spike", {-1.7f, 1.0f, 0.0f})}));
    Press({-3.0f, 1.0f, 0.0f});
    MoveTo({-2.1f, 1.0f, 0.0f});
    ASSERT_TRUE(Marker().isTouchObject());
    // Into the second spike while still in the first, then out of the first only.
    MoveTo({-1.85f, 1.0f, 0.0f});
    MoveTo({-1.5f, 1.0f, 0.0f});
    EXPECT_FALSE(Marker().isTouchObject());
    Release();
}

TEST_F(Touch, APressShowsTheMarkerUnderTheFingerAndDestroysNothing)
{
    f.Load(EditorFixture::Level({EditorFixture::Entry("Traps/Spike", {1.0f, 1.0f, 0.0f}),
                                 EditorFixture::Entry("Bricks/Level1/Block", {-1.08f, -0.36f, 0.0f})}));
    const game::LevelData before = f.Content();
    for (engine::Vec3 at : {engine::Vec3{0.0f, 2.0f, 0.0f}, engine::Vec3{1.0f, 1.0f, 0.0f},
                            engine::Vec3{-1.08f, -0.36f, 0.0f}, engine::Vec3{-5.4f, -2.16f, 0.0f}})
    {
        Press(at);
        const engine::Vec3 marker = Marker().transform().position();
        EXPECT_NEAR(marker.x, at.x, 1e-3f);
        EXPECT_NEAR(marker.y, at.y, 1e-3f);
        EXPECT_NEAR(marker.z, 0.0f, 1e-3f);
        Release();
        // A second tap deselects what the first one selected.
        f.Tap(at);
    }
    EXPECT_EQ(f.Content(), before);
    EXPECT_EQ(f.Placed().size(), 4u);
}

} // namespace
