// The object control panel's selection rules and its buttons, the
// placed objects' conversion from templates, and the scale stepper.
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/editor/object_control_panel.h"
#include "game/editor/scale_box.h"
#include "game/editor/target_controller.h"
#include "game/objects/item.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

namespace
{
using game::LevelObjectController;
using game::MovingMode;
using testing_support::EditorFixture;

// Every test gets its own opened editor with a trap that moves straight, a flying one, one without
// a handle and a brick. The door and treasure that EditorFixture::Level adds are used as well, as
// the objects that may not be removed.
struct Panel : ::testing::Test
{
    EditorFixture f;
    void SetUp() override
    {
        f.Open();
        // The third argument is the target and the fourth the moving mode: the 1 makes the bat
        // start CIRCULAR, which the moving mode test depends on. The gun and the block leave both
        // out.
        f.Load(EditorFixture::Level({EditorFixture::Entry("Traps/Walker", {0.36f, -2.52f, 0.0f}, {2.0f, 0.0f, 0.0f}),
                                     EditorFixture::Entry("Traps/Bat", {-1.8f, 1.08f, 0.0f}, {0.0f, -1.44f, 0.0f}, 1),
                                     EditorFixture::Entry("Traps/Gun", {2.52f, 1.08f, 0.0f}),
                                     EditorFixture::Entry("Bricks/Level1/Block", {-2.52f, -0.36f, 0.0f})}));
    }
    // Returns a reference, so the path must belong to an object in the loaded level. After a
    // removal ask Find instead, whose null result is what the delete tests check.
    LevelObjectController& Get(const std::string& path)
    {
        LevelObjectController* c = f.Find(path);
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
};

// Conversion drops Item and Rigidbody but keeps the BoxCollider. It also decides three things from
// the template: whether the object may be removed, whether it gets a target handle, and whether
// that handle offers the flying modes.
TEST_F(Panel, PlacedObjectsAreTheTemplatesWithoutTheirGameParts)
{
    for (LevelObjectController* c : f.Placed())
    {
        engine::GameObject& o = c->gameObject();
        EXPECT_EQ(o.GetComponent<game::Item>(), nullptr);
        EXPECT_EQ(o.GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_NE(o.GetComponent<engine::BoxCollider>(), nullptr);
    }
    EXPECT_FALSE(Get("Items/Door").isRemovable);
    EXPECT_FALSE(Get("Items/Treasure").isRemovable);
    EXPECT_TRUE(Get("Traps/Gun").isRemovable);
    ASSERT_TRUE(Get("Traps/Walker").target);
    EXPECT_FALSE(Get("Traps/Walker").target->isFlying);
    EXPECT_FALSE(Get("Traps/Walker").isShowFlyingMode);
    ASSERT_TRUE(Get("Traps/Bat").target);
    EXPECT_TRUE(Get("Traps/Bat").target->isFlying);
    EXPECT_TRUE(Get("Traps/Bat").isShowFlyingMode);
    // Objects without a handle still report a target and a mode in their data, as a zero vector
    // and STRAIGHT, so saved levels hold defined values for them.
    for (const char* path : {"Traps/Gun", "Bricks/Level1/Block", "Items/Door"})
    {
        EXPECT_FALSE(Get(path).target) << path;
        EXPECT_EQ(Get(path).GetObjectData().target, engine::Vec3{}) << path;
        EXPECT_EQ(Get(path).GetObjectData().movingMode, MovingMode::STRAIGHT) << path;
    }
}

// A tap on an unselected object selects it, a tap on another moves the selection, and a second tap
// on the same one clears it. The cyan tint (0, 1, 1) has to follow each of these changes,
// returning to white on whatever was left.
TEST_F(Panel, PressingSelectsSwitchesAndDeselects)
{
    auto& gun = Get("Traps/Gun");
    auto& walker = Get("Traps/Walker");
    f.Tap(gun.transform().position());
    EXPECT_EQ(f.panel().activeObject.get(), &gun);
    EXPECT_TRUE(f.panel().isShown());
    EXPECT_EQ(gun.gameObject().GetComponentInChildren<engine::SpriteRenderer>()->color, (engine::Color{0, 1, 1, 1}));
    f.Tap(walker.transform().position());
    EXPECT_EQ(f.panel().activeObject.get(), &walker);
    EXPECT_EQ(gun.gameObject().GetComponentInChildren<engine::SpriteRenderer>()->color, engine::Color::White());
    // The handle is tinted with its trap.
    EXPECT_EQ(walker.target->gameObject().GetComponent<engine::SpriteRenderer>()->color, (engine::Color{0, 1, 1, 1}));
    // The walker does not fly, so no moving mode button is found while it is selected.
    EXPECT_FALSE(f.harness().runtime().Find("MovingMode"));
    f.Tap(walker.transform().position());
    EXPECT_EQ(f.panel().activeObject.get(), nullptr);
    EXPECT_FALSE(f.panel().isShown());
    EXPECT_EQ(walker.target->gameObject().GetComponent<engine::SpriteRenderer>()->color, engine::Color::White());
}

// The button is shown for flying traps and its sprite mirrors the mode of the selected one. The
// bat is loaded as CIRCULAR, so the first switch gives STRAIGHT and the second brings it back.
TEST_F(Panel, MovingModeButtonFollowsTheFlyingTrap)
{
    auto& bat = Get("Traps/Bat");
    f.panel().Select(&bat);
    f.Step();
    // Looked up while the bat is selected, because Find returns nothing for this button when a
    // walker is. The pointer is kept for the last check, after the selection has moved on.
    engine::GameObject* button = f.harness().runtime().Find("MovingMode");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(f.panel().movingButtonState->sprite, "Editor/ModeCircle");
    f.panel().SwitchMovingMode();
    EXPECT_EQ(bat.target->movingMode, MovingMode::STRAIGHT);
    EXPECT_EQ(f.panel().movingButtonState->sprite, "Editor/ModeStraight");
    f.panel().SwitchMovingMode();
    EXPECT_EQ(bat.target->movingMode, MovingMode::CIRCULAR);
    EXPECT_TRUE(f.harness().log().Contains("Switch moving mode STRAIGHT"));
    f.panel().Select(&Get("Traps/Walker"));
    EXPECT_FALSE(button->activeSelf());
}

// IncreaseScale starts from x, adds the step, clamps to 0.1 to 2.0 and writes the result to all
// three axes.
TEST_F(Panel, ScaleStaysWithinItsBoundsAndBecomesUniform)
{
    struct Case
    {
        engine::Vec3 start;
        float step;
        float expected;
        const char* label;
    };
    // 1.95 + 0.1 would be 2.05 and stops at 2.0; 0.15 - 0.1 would be 0.05 and stops at 0.1. In the
    // third case x is 1 and y is 2, and the result 1.1 shows that x is the axis that counts.
    const Case cases[] = {{{1.95f, 1.95f, 1.95f}, 0.1f, 2.0f, "2.0x"},
                          {{0.15f, 0.15f, 0.15f}, -0.1f, 0.1f, "0.1x"},
                          {{1.0f, 2.0f, 1.0f}, 0.1f, 1.1f, "1.1x"}};
    auto& gun = Get("Traps/Gun");
    for (const Case& c : cases)
    {
        gun.transform().SetLocalScale(c.start);
        // Clears what the previous round left selected, so that Select takes the gun as a new
        // selection with the scale just set on it.
        f.panel().activeObject = nullptr;
        f.panel().Select(&gun);
        f.panel().IncreaseScale(c.step);
        f.Step();
        EXPECT_FLOAT_EQ(gun.transform().localScale().x, c.expected);
        // Exact comparison on purpose: the axes must hold the very same value, not merely close
        // ones.
        EXPECT_EQ(gun.transform().localScale().x, gun.transform().localScale().y);
        EXPECT_EQ(gun.transform().localScale().x, gun.transform().localScale().z);
        EXPECT_EQ(f.panel().scale->text, c.label);
    }
}

// Four quarter turns from 30 pass 120, 210 and 300, and the last one wraps from 390 to 30. The
// angle must stay at or above 0 and below 360 after each turn; the tolerance at the end allows for
// rounding in the conversions.
TEST_F(Panel, TurnsComeRoundAndFlipMirrors)
{
    auto& gun = Get("Traps/Gun");
    gun.transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    f.panel().Select(&gun);
    for (int i = 0; i < 4; ++i)
    {
        f.panel().Rotate(90.0f);
        const float z = gun.transform().eulerAngles().z;
        EXPECT_GE(z, 0.0f);
        EXPECT_LT(z, 360.0f);
    }
    EXPECT_NEAR(gun.transform().eulerAngles().z, 30.0f, 1e-3f);
    // A flip is a half turn about y that leaves z alone, so a second flip restores the object.
    f.panel().Flip();
    EXPECT_NEAR(gun.GetObjectData().rot.y, 180.0f, 1e-4f);
    EXPECT_NEAR(gun.GetObjectData().rot.z, 30.0f, 1e-3f);
    f.panel().Flip();
    EXPECT_NEAR(gun.GetObjectData().rot.y, 0.0f, 1e-4f);
}

// Remove leaves an object alone when it is not removable, and the panel then stays open on it. For
// a removable trap the target handle must go too, since it is a game object of its own.
TEST_F(Panel, DeleteSparesTheDoorAndRemovesTheRestWithTheirHandles)
{
    auto& door = Get("Items/Door");
    f.panel().Select(&door);
    f.panel().Remove();
    f.Step();
    EXPECT_NE(f.Find("Items/Door"), nullptr);
    EXPECT_TRUE(f.panel().isShown());

    // The address is taken before the removal and afterwards only compared with those of the
    // remaining objects; it must not be dereferenced once the walker is gone.
    auto* handle = &Get("Traps/Walker").target->gameObject();
    const size_t before = f.Placed().size();
    f.panel().Select(&Get("Traps/Walker"));
    f.panel().Remove();
    f.Step();
    EXPECT_EQ(f.Placed().size(), before - 1);
    EXPECT_EQ(f.Find("Traps/Walker"), nullptr);
    EXPECT_FALSE(f.panel().isShown());
    bool handleLeft = false;
    for (engine::GameObject* o : f.harness().runtime().Objects())
    {
        handleLeft = handleLeft || o == handle;
    }
    EXPECT_FALSE(handleLeft);
    // With nothing selected the buttons do nothing.
    f.panel().Remove();
    f.panel().Rotate(90.0f);
    f.Step();
    EXPECT_EQ(f.Placed().size(), before - 1);
}

// Dropping on the trash corner follows the same rule as the Remove button: removable objects go,
// the door stays.
TEST_F(Panel, ADraggedObjectDroppedOnTheTrashGoes)
{
    auto& gun = Get("Traps/Gun");
    // The trash corner, bottom right (its centre 90 px from the edges).
    const engine::Vec3 trash{(1280.0f - 90.0f - 640.0f) / 100.0f, -(720.0f - 90.0f - 360.0f) / 100.0f, 0.0f};
    // The trash point works out to (5.5, -2.7): pixels are measured from the middle of a 1280 by
    // 720 screen, 100 to a unit, with y turned upwards.
    f.Drag(gun.transform().position(), {{3.0f, 0.0f, 0.0f}, trash, trash});
    EXPECT_EQ(f.Find("Traps/Gun"), nullptr);
    // The trash is hidden again once the drag has ended.
    EXPECT_FALSE(f.editor().trash->activeSelf());
    // The door cannot be thrown away.
    f.Drag(Get("Items/Door").transform().position(), {{3.0f, 0.0f, 0.0f}, trash, trash});
    EXPECT_NE(f.Find("Items/Door"), nullptr);
}

// The stepper starts at 1.0 and holds its value between 0.2 and 2.0. The loops run more steps than
// needed to reach a bound, so they test the clamping and not the exact step size.
TEST(ScaleBox, StepsWithinItsBoundsAndCallsItsListener)
{
    testing_support::AppHarness h;
    engine::GameObject& o = h.runtime().CreateObject("Stepper");
    auto& box = o.AddComponent<game::ScaleBox>();
    int calls = 0;
    box.valueChangeListener = [&calls] { ++calls; };
    h.Step();
    EXPECT_FLOAT_EQ(box.value(), 1.0f);
    for (int i = 0; i < 8; ++i)
    {
        box.Increase();
    }
    EXPECT_FLOAT_EQ(box.value(), 2.0f);
    // The earlier steps have already raised the count, so the next check is relative to it. An
    // Increase at the upper bound still calls the listener although the value stays 2.0, so a
    // listener cannot take a call as proof of a change.
    const int before = calls;
    box.Increase();
    EXPECT_FLOAT_EQ(box.value(), 2.0f);
    EXPECT_EQ(calls, before + 1);
    for (int i = 0; i < 12; ++i)
    {
        box.Decrease();
    }
    EXPECT_FLOAT_EQ(box.value(), 0.2f);
}

} // namespace
