// A level proven winnable in the editor: the play-test's taps are kept when
// it reaches the treasure, saved with the level, shown in the file list,
// cleared by an edit, carried by the mail link and an import, and they win
// the saved file with `quarrapin replay`.
#include "app/replay_command.h"
#include "engine/core/assets.h"
#include "engine/core/file_read.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/ui/input_field.h"
#include "game/editor/file_entry.h"
#include "game/editor/import_dialog.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/editor/object_control_panel.h"
#include "game/editor/save_panel.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/play_test_recorder.h"
#include "game/levels/level_list.h"
#include "game/levels/replay.h"
#include "game/levels/scenes.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using game::LevelData;
using game::LevelEditor;
using game::PlayTestRecorder;
using game::Replay;
using game::Scenes;
using testing_support::AppHarness;
using testing_support::EditorFixture;

// Play-tests the editor's content with `taps` (frames from the play scene's first frame), as a finger
// would, until the play ends; back in the editor afterwards. Whether it was won.
bool PlayTest(EditorFixture& f, const Replay& taps)
{
    PlayTestRecorder::lastWin.reset();
    f.editor().Play();
    f.Step(1);
    EXPECT_TRUE(Scenes::IsScene(Scenes::GAME_PLAY));
    const long first = engine::Time::frameCount();
    auto& script = engine::ScriptedInput::Of(f.harness().runtime());
    for (const Replay::Tap& t : taps.taps)
    {
        script.Press(0, {640.0f, 420.0f}, first + t.down);
        script.Release(0, {640.0f, 420.0f}, first + t.up);
    }
    auto* gm = game::GameManager::instance;
    f.harness().StepUntil(
        [&] {
            return PlayTestRecorder::lastWin.has_value() || !Scenes::IsScene(Scenes::GAME_PLAY) || !gm ||
                   game::GameManager::instance != gm;
        },
        90 * 60);
    const bool won = PlayTestRecorder::lastWin.has_value();
    f.Step(30);
    if (game::GameManager::instance)
    {
        game::GameManager::instance->BackToLevelEditor();
    }
    f.Step(4);
    EXPECT_TRUE(Scenes::IsScene(Scenes::LEVEL_EDITOR));
    return won;
}

LevelData BuiltIn(int n)
{
    return *LevelData::Create(*game::LevelList::Text(n));
}

Replay Shipped(int n)
{
    const std::optional<std::string> text = engine::ReadTextAsset("levels/replays/" + std::to_string(n), ".json");
    return *Replay::Parse(*text);
}

TEST(EditorProof, APlayTestThatWinsKeepsItsTapsAsTheLevelsProof)
{
    EditorFixture f;
    f.Open();
    f.Load(BuiltIn(1));
    ASSERT_EQ(f.editor().proof(), nullptr);
    ASSERT_TRUE(PlayTest(f, Shipped(1)));
    f.Step(3);
    // The taps as the game took them are the shipped replay's, frame for frame.
    ASSERT_NE(f.editor().proof(), nullptr);
    EXPECT_EQ(f.editor().proof()->replay, Shipped(1));
    EXPECT_TRUE(f.editor().proofMark->activeSelf());

    // Saved with the level; the file list ticks it.
    ASSERT_TRUE(f.editor().Save("proven"));
    const std::string text = EditorFixture::ReadAll(f.DataFolder() / "proven.json");
    const std::optional<LevelData> saved = LevelData::Create(text);
    ASSERT_TRUE(saved && saved->proof);
    EXPECT_EQ(saved->proof->replay, Shipped(1));
    EXPECT_EQ(text, saved->ToJsonString() + "\n");
    f.Load(EditorFixture::Level());
    ASSERT_TRUE(f.editor().Save("plain"));
    f.TapWidget("Files");
    auto* panel = game::SavePanel::instance;
    ASSERT_NE(panel, nullptr);
    for (game::FileEntry* e : panel->Entries())
    {
        EXPECT_EQ(e->isProven(), e->levelName == "proven") << e->levelName;
        EXPECT_EQ(e->proofMark->activeSelf(), e->levelName == "proven") << e->levelName;
    }
    panel->Close();

    // Loading it brings the proof back; an edit puts it aside, undo to the proven level brings it again.
    ASSERT_TRUE(LevelEditor::LoadLevel((f.DataFolder() / "proven.json").string()));
    f.Step(3);
    ASSERT_NE(f.editor().proof(), nullptr);
    f.panel().Select(f.Find("Traps/Spike"));
    f.panel().Flip();
    f.Step(3);
    EXPECT_EQ(f.editor().proof(), nullptr);
    EXPECT_FALSE(f.editor().proofMark->activeSelf());
    ASSERT_TRUE(f.editor().Save("edited"));
    EXPECT_FALSE(LevelData::Create(EditorFixture::ReadAll(f.DataFolder() / "edited.json"))->proof);
    f.editor().Undo();
    f.Step(3);
    EXPECT_NE(f.editor().proof(), nullptr);

    // The mail link carries it, and its text imports with it.
    const auto url = LevelEditor::SendMail((f.DataFolder() / "proven.json").string());
    ASSERT_TRUE(url);
    const std::string body = EditorFixture::MailBody(*url);
    EXPECT_EQ(body, text);
    f.Load(EditorFixture::Level());
    auto* import = f.harness().runtime().Find("EditorUI")->GetComponentInChildren<game::ImportDialog>(true);
    f.TapWidget("Import");
    import->input->SetText(body);
    f.TapWidget("ImportText");
    f.Step(3);
    ASSERT_NE(f.editor().proof(), nullptr);
    EXPECT_EQ(f.editor().proof()->replay, Shipped(1));

    // The saved file wins with `quarrapin replay`, its proof as the tap file.
    std::ostringstream out;
    std::ostringstream err;
    const std::string file = (f.DataFolder() / "proven.json").string();
    EXPECT_EQ(RunReplay(std::vector<std::string>{file, file}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("won"), std::string::npos) << out.str();
}

TEST(EditorProof, APlayTestThatLosesOrPausesProvesNothing)
{
    EditorFixture f;
    f.Open();
    f.Load(BuiltIn(1));
    // The start tap alone runs into the spike.
    EXPECT_FALSE(PlayTest(f, Replay{{{0, 4}}}));
    f.Step(3);
    EXPECT_EQ(f.editor().proof(), nullptr);

    // A win after a pause: the traps waited, so the taps would not win again.
    PlayTestRecorder::lastWin.reset();
    f.editor().Play();
    f.Step(1);
    const long first = engine::Time::frameCount();
    auto& script = engine::ScriptedInput::Of(f.harness().runtime());
    const Replay taps = Shipped(1);
    for (const Replay::Tap& t : taps.taps)
    {
        script.Press(0, {640.0f, 420.0f}, first + t.down);
        script.Release(0, {640.0f, 420.0f}, first + t.up);
    }
    // Paused once the last tap is done: the rest of the way is flat, so the play still wins.
    f.Step(static_cast<int>(taps.taps.back().up) + 30);
    game::GameManager::instance->Pause(true);
    f.Step(2);
    game::GameManager::instance->Pause(false);
    ASSERT_TRUE(
        f.harness().StepUntil([] { return game::GameManager::GetState() == game::GameState::GAMEOVER; }, 90 * 60));
    f.Step(90);
    EXPECT_TRUE(f.harness().log().Contains("Play-test won after a pause: no proof kept"));
    EXPECT_FALSE(PlayTestRecorder::lastWin.has_value());
}

} // namespace
