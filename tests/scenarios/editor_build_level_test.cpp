// A level made in the editor the way a designer makes one, only with the
// fingers on the editor's controls: bricks and a trap from the palettes,
// dragged into place, a handle moved, the panel's flip, then the save
// panel. Saved, loaded back, play-tested and won, its file carries the
// proof, and that proof wins the file with `quarrapin replay`.
#include "app/replay_command.h"
#include "engine/core/file_read.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/ui/input_field.h"
#include "game/editor/file_entry.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/editor/object_control_panel.h"
#include "game/editor/save_panel.h"
#include "game/editor/target_controller.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/play_test_recorder.h"
#include "game/levels/scenes.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using engine::Vec3;
using game::LevelData;
using game::Scenes;
using testing_support::AppHarness;
using testing_support::EditorFixture;

constexpr float CELL = 0.72f;

struct Designer
{
    EditorFixture& f;

    // Opens a palette, presses the entry of `path`, drags the new object from the origin to `to`.
    game::LevelObjectController& Place(const char* tool, const char* dialog, const std::string& path, Vec3 to)
    {
        f.TapWidget(tool);
        engine::GameObject* entry = f.PaletteEntry(dialog, path);
        EXPECT_NE(entry, nullptr) << path;
        f.TapWidget(*entry);
        game::LevelObjectController* placed = f.Placed().back();
        const Vec3 from = placed->transform().position();
        f.Drag(from, {(from + to) / 2.0f, to});
        EXPECT_NEAR(placed->transform().position().x, to.x, 1e-4f) << path;
        EXPECT_NEAR(placed->transform().position().y, to.y, 1e-4f) << path;
        return *placed;
    }
    game::SavePanel& Files()
    {
        f.TapWidget("Files");
        EXPECT_NE(game::SavePanel::instance, nullptr);
        return *game::SavePanel::instance;
    }
    void Pick(game::SavePanel& panel, const std::string& name)
    {
        for (game::FileEntry* e : panel.Entries())
        {
            if (e->levelName == name)
            {
                f.TapWidget(*AppHarness::FindWidget(e->gameObject(), "Row"));
            }
        }
        ASSERT_TRUE(panel.current) << name;
    }
};

TEST(EditorBuildsALevel, WithTheFingersOnlyThenSavesLoadsPlaysWinsAndReplaysItsProof)
{
    EditorFixture f;
    f.Open();
    Designer d{f};

    // A floor under the door and all the way to the treasure, brick by brick on the grid.
    for (int c = 0; c < 16; ++c)
    {
        d.Place("Bricks", "BricksDialog", "Bricks/Level1/Floor", {-6.12f + CELL * static_cast<float>(c), -3.24f, 0.0f});
    }
    // A bat high above the way, flying to and fro: its handle dragged out, and turned round by the panel.
    game::LevelObjectController& bat = d.Place("Traps", "TrapDialog", "Traps/Bat", {0.36f, 2.16f, 0.0f});
    ASSERT_TRUE(bat.target);
    const Vec3 handle = bat.target->transform().position();
    f.Drag(handle, {handle + Vec3{1.0f, 0.0f, 0.0f}, handle + Vec3{2.0f, 0.0f, 0.0f}});
    // The drag that put the bat in place selected it; the panel shows again after the handle's drag.
    ASSERT_EQ(f.panel().activeObject.get(), &bat);
    ASSERT_TRUE(f.panel().isShown());
    f.TapWidget("Flip");
    f.Tap(bat.transform().position());
    EXPECT_FALSE(f.panel().isShown());
    const LevelData built = f.Content();
    EXPECT_EQ(built.objects.size(), 2u + 16u + 1u);
    EXPECT_NEAR(built.objects.back().rot.y, 180.0f, 1e-3f);
    EXPECT_GT(built.objects.back().target.x, 2.0f);

    // Saved through the panel, under a typed name.
    game::SavePanel& panel = d.Files();
    panel.fileName->SetText("my first level");
    f.TapWidget("SaveFile");
    ASSERT_FALSE(panel.isOpen());
    const std::filesystem::path file = f.DataFolder() / "my first level.json";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(*LevelData::Create(engine::ReadRegularFile(file, 1u << 20).text), built);

    // Cleared, then loaded back through the panel.
    f.TapWidget("New");
    ASSERT_EQ(f.Placed().size(), 2u);
    d.Files();
    d.Pick(panel, "my first level");
    f.TapWidget("LoadFile");
    ASSERT_EQ(f.Content(), built);

    // Play-tested with the Play control: one tap starts the run, and the way is clear to the treasure.
    game::PlayTestRecorder::lastWin.reset();
    f.TapWidget("Play");
    ASSERT_TRUE(Scenes::IsScene(Scenes::GAME_PLAY));
    auto& script = engine::ScriptedInput::Of(f.harness().runtime());
    script.Tap({640.0f, 420.0f}, engine::Time::frameCount(), 4);
    ASSERT_TRUE(f.harness().StepUntil([] { return game::PlayTestRecorder::lastWin.has_value(); }, 60 * 60));
    f.Step(30);
    game::GameManager::instance->BackToLevelEditor();
    f.Step(4);
    ASSERT_TRUE(Scenes::IsScene(Scenes::LEVEL_EDITOR));
    EXPECT_EQ(f.Content(), built);
    ASSERT_NE(f.editor().proof(), nullptr);

    // Saved again over the same file: now with its proof, and ticked in the list.
    // (The scene was built anew after the play-test: so was its panel.)
    game::SavePanel& files = d.Files();
    d.Pick(files, "my first level");
    f.TapWidget("SaveFile");
    d.Files();
    ASSERT_TRUE(files.current);
    EXPECT_TRUE(files.current->isProven());
    const std::optional<LevelData> saved = LevelData::Create(engine::ReadRegularFile(file, 1u << 20).text);
    ASSERT_TRUE(saved && saved->proof);
    EXPECT_TRUE(saved->proof->Proves(*saved));

    // The file wins with `quarrapin replay FILE TAPS`, the stored proof as the taps.
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunReplay(std::vector<std::string>{file.string(), file.string()}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("won"), std::string::npos) << out.str();
}

} // namespace
