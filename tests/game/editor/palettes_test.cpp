// The palettes: entries make placed objects at the origin, the level-set
// selector switches bricks and backgrounds, background entries, the entry
// templates' own creations, and undo of a placement.
#include "engine/core/file_read.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"
#include "game/editor/background_dialog.h"
#include "game/editor/background_entry.h"
#include "game/editor/brick_entry.h"
#include "game/editor/bricks_dialog.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/editor/level_selector_dialog.h"
#include "game/editor/object_control_panel.h"
#include "game/editor/target_controller.h"
#include "game/editor/trap_entry.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/scenes.h"
#include "game/objects/item.h"
#include "game/ui/dialog.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using game::LevelEditor;
using game::LevelObjectController;
using testing_support::AppHarness;
using testing_support::EditorFixture;

// The fixture opens the editor and loads no level of its own; tests that depend on particular
// contents load them first. The helpers work through the widgets a designer would press, which
// keeps the palettes' opening and closing under test too.
struct Palettes : ::testing::Test
{
    EditorFixture f;
    void SetUp() override
    {
        f.Open();
    }
    // Finds the dialog below EditorUI whether it is open or closed, as Place needs both answers.
    // The name must exist, since the result is dereferenced. The method hides the type of the same
    // name inside this struct, hence the qualified game::Dialog.
    game::Dialog& Dialog(const std::string& name)
    {
        engine::GameObject* o = f.harness().runtime().Find("EditorUI");
        engine::GameObject* d = o ? AppHarness::FindWidget(*o, name) : nullptr;
        EXPECT_NE(d, nullptr) << name;
        return *d->GetComponent<game::Dialog>();
    }
    // Opens a palette with its tool button and presses the entry that makes `path`.
    LevelObjectController* Place(const std::string& tool, const std::string& dialog, const std::string& path)
    {
        // Taken before the tap so that the press can be shown to add exactly one object. The
        // newest object is expected at the back of the list, which is the one returned.
        const size_t before = f.Placed().size();
        f.TapWidget(tool);
        EXPECT_TRUE(Dialog(dialog).isOpen()) << dialog;
        engine::GameObject* entry = f.PaletteEntry(dialog, path);
        EXPECT_NE(entry, nullptr) << path;
        if (!entry)
        {
            return nullptr;
        }
        f.TapWidget(*entry);
        // The palette closes, so the new object is in view at once.
        EXPECT_FALSE(Dialog(dialog).isOpen()) << dialog;
        EXPECT_EQ(f.Placed().size(), before + 1) << path;
        return f.Placed().back();
    }
    // Lists the template paths in the brick palette. The argument true takes in inactive entries,
    // so this also works while the palette is closed, as it is after a new set has been picked.
    std::vector<std::string> BrickPaths()
    {
        std::vector<std::string> out;
        for (auto* e : Dialog("BricksDialog").gameObject().GetComponentsInChildren<game::BrickEntry>(true))
        {
            // Entries of the previous set can still be among the children after being marked
            // destroyed; counting them would mix two sets.
            if (!e->gameObject().IsDestroyed())
            {
                out.push_back(e->templateRef().path);
            }
        }
        return out;
    }
};

// Each row presses a real palette entry and then checks the placed object's data, its components
// and its handle. The same kinds of object are covered here as in the panel's conversion test, but
// reached from the palette and not from a loaded level.
TEST_F(Palettes, EntriesMakePlacedObjectsAtTheOriginWithTheirControllerAndHandle)
{
    struct Case
    {
        const char* tool;
        const char* dialog;
        const char* path;
        bool handle;
        bool flying;
        bool removable;
    };
    // The three flags are handle, flying and removable. A trap can have a handle without flying
    // (Walker), but no row flies without a handle.
    const Case cases[] = {
        {"Traps", "TrapDialog", "Traps/Walker", true, false, true},
        {"Traps", "TrapDialog", "Traps/Bat", true, true, true},
        {"Traps", "TrapDialog", "Traps/Saw", true, true, true},
        {"Traps", "TrapDialog", "Traps/Gun", false, false, true},
        {"Traps", "TrapDialog", "Traps/Turret", false, false, true},
        {"Bricks", "BricksDialog", "Bricks/Level1/Floor", false, false, true},
        {"Items", "ItemDialog", "Items/Door", false, false, false},
        {"Items", "ItemDialog", "Items/Treasure", false, false, false},
    };
    for (const Case& c : cases)
    {
        // A fresh level for each row clears the object placed before. All of them land on the
        // origin, so a leftover one could take the tap meant for the new one. The level already
        // has a door and a treasure, so the item rows place a second.
        f.Load(EditorFixture::Level());
        LevelObjectController* placed = Place(c.tool, c.dialog, c.path);
        ASSERT_NE(placed, nullptr) << c.path;
        const game::LevelObjectData data = placed->GetObjectData();
        EXPECT_EQ(data.path, c.path);
        EXPECT_EQ(data.pos, engine::Vec3{}) << c.path;
        EXPECT_EQ(data.rot, engine::Vec3{}) << c.path;
        EXPECT_EQ(placed->isRemovable, c.removable) << c.path;
        EXPECT_EQ(placed->gameObject().GetComponent<game::Item>(), nullptr) << c.path;
        EXPECT_NE(placed->gameObject().GetComponent<engine::BoxCollider>(), nullptr) << c.path;
        // Asserted, not expected, because the block below dereferences the handle.
        ASSERT_EQ(static_cast<bool>(placed->target), c.handle) << c.path;
        if (c.handle)
        {
            // The handle shows at once, at least its minimum distance from the trap.
            EXPECT_TRUE(placed->target->gameObject().activeInHierarchy()) << c.path;
            EXPECT_EQ(placed->target->isFlying, c.flying) << c.path;
            EXPECT_EQ(placed->isShowFlyingMode, c.flying) << c.path;
            // The trap's minimum handle distance is 0.8; the small allowance is for float
            // rounding.
            EXPECT_GE(data.target.Length(), 0.8f - 1e-4f) << c.path;
        }
        // Placed objects take presses: the new one is selected by a tap on it.
        f.Tap(data.pos);
        EXPECT_EQ(f.panel().activeObject.get(), placed) << c.path;
        // The second tap deselects the object again, so the next row starts with nothing selected.
        f.Tap(data.pos);
    }
}

// Traps with a fixed path are placed at their template's position. They can still be dragged in
// the editor, and the status then explains what the drag does not change.
TEST_F(Palettes, MoversWithTheirOwnPathAppearWhereTheyPlay)
{
    for (const char* path : {"Traps/RollingSaw", "Traps/SwoopingBat"})
    {
        LevelObjectController* placed = Place("Traps", "TrapDialog", path);
        ASSERT_NE(placed, nullptr) << path;
        const engine::Vec3 at = placed->GetObjectData().pos;
        // Where its template stands, not the origin; inside the view, so it can be seen and dragged.
        EXPECT_NE(at, engine::Vec3{}) << path;
        // These limits lie within the area the level check accepts, where x 6.4 and y -3.6 still
        // pass, so a newly placed trap raises no warning about its position.
        EXPECT_LE(std::fabs(at.x), 6.0f) << path;
        EXPECT_LE(std::fabs(at.y), 3.2f) << path;
        EXPECT_TRUE(placed->isFixedPath);
        // The drag goes half a unit and then a whole unit to the right; what counts is the last
        // point, so x must end 1.0 further on.
        f.Drag(at, {at + engine::Vec3{0.5f, 0.0f, 0.0f}, at + engine::Vec3{1.0f, 0.0f, 0.0f}});
        EXPECT_NEAR(placed->GetObjectData().pos.x, at.x + 1.0f, 1e-3f) << path;
        // The drop tells the designer that the play keeps the trap's own path.
        EXPECT_EQ(f.editor().status(), LevelObjectController::FIXED_PATH_NOTE);
    }
}

// Whole level contents are compared, so a single Undo has to take back everything the placement
// changed, and a single Redo has to bring all of it back.
TEST_F(Palettes, PlacingIsUndoneAndRedoneAsOneStep)
{
    const game::LevelData before = f.Content();
    ASSERT_NE(Place("Traps", "TrapDialog", "Traps/Spike"), nullptr);
    f.Step(2);
    const game::LevelData placed = f.Content();
    // Without this check the undo comparison would also pass if the placement had changed nothing.
    ASSERT_NE(placed, before);
    f.editor().Undo();
    f.Step(2);
    EXPECT_EQ(f.Content(), before);
    f.editor().Redo();
    f.Step(2);
    EXPECT_EQ(f.Content(), placed);
}

// The chosen set is held in the static LevelEditor::level, which is why it survives the change to
// the play scene and back. The test follows it from set 1 to set 2, through a background choice, a
// save and a play-test.
TEST_F(Palettes, TheLevelSetSwitchesBricksAndBackgroundsAndOutlivesTheScene)
{
    // The brick palette fills itself from set 1 when first opened.
    f.TapWidget("Bricks");
    std::vector<std::string> bricks = BrickPaths();
    // all_of is true for an empty list, so the list must first be shown to have entries. The
    // predicate's rfind with position 0 matches only at the start of the path, which makes it a
    // prefix test.
    ASSERT_FALSE(bricks.empty());
    EXPECT_TRUE(std::all_of(bricks.begin(), bricks.end(),
                            [](const std::string& p) { return p.rfind("Bricks/Level1/", 0) == 0; }));
    Dialog("BricksDialog").Close();
    // Opening the background palette only shows the backgrounds: the level's own stays.
    LevelEditor::LoadLevel(EditorFixture::Level());
    f.TapWidget("Backgrounds");
    EXPECT_EQ(f.Content().background, LevelEditor::DEFAULT_BACKGROUND);
    Dialog("BackgroundDialog").Close();

    // This reference belongs to the current editor scene and is used only before Play leaves it.
    auto& selector = *Dialog("LevelSelectorDialog").gameObject().GetComponent<game::LevelSelectorDialog>();
    f.TapWidget("LevelSet");
    f.TapWidget("Set2");
    f.Step(2);
    EXPECT_EQ(LevelEditor::level, 2);
    bricks = BrickPaths();
    // The equal count shows that the set 1 entries were replaced and not added to; the prefix
    // check alone would miss duplicates.
    ASSERT_EQ(bricks.size(), f.editor().GetBricks(2).size());
    EXPECT_TRUE(std::all_of(bricks.begin(), bricks.end(),
                            [](const std::string& p) { return p.rfind("Bricks/Level2/", 0) == 0; }));
    // Choosing another set puts the background back to index 0, the first picture of that set.
    // Both the level data and the sprite on screen have to change.
    EXPECT_EQ(f.Content().backgroundId, 0);
    EXPECT_EQ(f.Content().background, "Background/Level2/lv1");
    EXPECT_EQ(f.editor().background->sprite(), "Background/Level2/lv1");
    // The marks count from 0 and the sets from 1, so set 2 is marks[1].
    ASSERT_EQ(selector.marks.size(), 3u);
    EXPECT_TRUE(selector.marks[1]->activeSelf());
    EXPECT_FALSE(selector.marks[0]->activeSelf());

    // A background entry applies its picture and index; the same set again changes nothing.
    f.TapWidget("Backgrounds");
    auto entries = Dialog("BackgroundDialog").gameObject().GetComponentsInChildren<game::BackgroundEntry>();
    // Checked before entries[2] is used. The index is also zero-based: entry 2 carries the picture
    // lv3.
    ASSERT_EQ(entries.size(), 3u);
    f.TapWidget(*AppHarness::FindWidget(entries[2]->gameObject(), "Card"));
    EXPECT_EQ(f.Content().backgroundId, 2);
    EXPECT_EQ(f.Content().background, "Background/Level2/lv3");
    ASSERT_TRUE(f.editor().Save("sets"));
    // Reads the file back to show that the chosen index is saved and not just held by the editor.
    const engine::FileRead saved = engine::ReadRegularFile(f.DataFolder() / "sets.json", 1u << 20);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(game::LevelData::Create(saved.text)->backgroundId, 2);
    const std::vector<std::string> kept = BrickPaths();
    // Choosing the set already in use must not take the path that resets the background, or the
    // designer's lv3 would fall back to lv1.
    selector.SelectLevel(2);
    f.Step(2);
    EXPECT_EQ(f.Content().background, "Background/Level2/lv3");
    EXPECT_EQ(BrickPaths(), kept);

    // A play-test and back: the editor reopens on set 2.
    f.editor().Play();
    f.Step(3);
    // The scene must have changed before GameManager::instance is used on the next line.
    ASSERT_TRUE(game::Scenes::IsScene(game::Scenes::GAME_PLAY));
    game::GameManager::instance->BackToLevelEditor();
    f.Step(4);
    ASSERT_TRUE(game::Scenes::IsScene(game::Scenes::LEVEL_EDITOR));
    EXPECT_EQ(LevelEditor::level, 2);
    // The reopened editor has a new palette, which fills itself on first opening; its first brick
    // shows which set it read.
    f.TapWidget("Bricks");
    bricks = BrickPaths();
    ASSERT_FALSE(bricks.empty());
    EXPECT_EQ(bricks.front().rfind("Bricks/Level2/", 0), 0u);
}

// CreateTrap and CreateBrick are called directly here, not through a press. Their objects differ
// from those of a palette press: a trap gets no handle, and its box depends on the entry's size.
TEST_F(Palettes, TheEntriesOwnCreationsFollowTheirRecordEntry)
{
    // Entries made by hand from their templates, as a palette fills itself.
    auto make = [this](const char* entryTemplate, const char* path) -> engine::GameObject* {
        // The entry is put below the editor's canvas and given its record by Load before it is
        // returned, so CreateTrap and CreateBrick know which template to use.
        engine::GameObject* canvas = f.harness().runtime().Find("EditorUI");
        engine::GameObject* e = engine::Instantiate(entryTemplate, *canvas);
        e->GetComponent<game::LevelObjectEntry>()->Load({path, {path}});
        return e;
    };
    struct Case
    {
        engine::Vec2 size;
        bool extraBox;
    };
    // A size of 0.1 by 0.1 adds no collider, while 1.0 by 0.5 adds one trigger box of just that
    // size. The limit lies somewhere between and is not fixed by this test.
    for (const Case c : {Case{{0.1f, 0.1f}, false}, Case{{1.0f, 0.5f}, true}})
    {
        auto* entry = make("Editor/TrapEntry", "Traps/Bat")->GetComponent<game::TrapEntry>();
        // Set before CreateTrap, which reads it when deciding on the box.
        entry->size = c.size;
        LevelObjectController* trap = entry->CreateTrap();
        f.Step(2);
        ASSERT_NE(trap, nullptr);
        const game::LevelObjectData data = trap->GetObjectData();
        EXPECT_EQ(data.path, "Traps/Bat");
        EXPECT_EQ(data.scale, (engine::Vec3{1.0f, 1.0f, 1.0f}));
        // No handle until the level is loaded again.
        EXPECT_FALSE(trap->target);
        std::vector<engine::BoxCollider*> boxes = trap->gameObject().GetComponents<engine::BoxCollider>();
        EXPECT_EQ(boxes.size(), c.extraBox ? 1u : 0u);
        if (c.extraBox)
        {
            EXPECT_TRUE(boxes[0]->isTrigger());
            EXPECT_EQ(boxes[0]->size(), (engine::Vec2{1.0f, 0.5f}));
        }
    }
    auto* brick = make("Editor/BrickEntry", "Bricks/Level3/Wall")->GetComponent<game::BrickEntry>();
    LevelObjectController* wall = brick->CreateBrick();
    f.Step(2);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetObjectData().path, "Bricks/Level3/Wall");
    EXPECT_EQ(wall->GetObjectData().pos, engine::Vec3{});
    EXPECT_EQ(wall->GetObjectData().scale, (engine::Vec3{1.0f, 1.0f, 1.0f}));
    // Saved and loaded again, the bat made by its entry gets its handle.
    LevelEditor::LoadLevel(f.Content());
    // The load rebuilds the level from its data, which is where the bat's handle is made. Pointers
    // taken before it are not used afterwards; the bat is looked up again by path. Both rounds
    // above placed a bat, and the one Find returns is checked.
    f.Step(3);
    ASSERT_NE(f.Find("Traps/Bat"), nullptr);
    EXPECT_TRUE(f.Find("Traps/Bat")->target);
}

} // namespace
