// A play-test from the editor and the way back: the editor shows what it
// held when the play began, and the history goes on.
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_editor_menu.h"
#include "game/editor/level_object_controller.h"
#include "game/editor/object_control_panel.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
using game::LevelData;
using game::Scenes;
using testing_support::EditorFixture;

// Takes the level editor through a play and back, and checks that the content it held when the
// play began returns together with its undo history, even when the level played was another one
// from a file. Designed supplies the content to compare, and ButtonIn tells whether a dialog of
// the play scene offers the way back. The last test enters the editor from the main menu and
// leaves it again, watching the top banner on the way. The tests step frames between asking for a
// scene change and looking at its result.
LevelData Designed()
{
    LevelData level =
        EditorFixture::Level({EditorFixture::Entry("Traps/Saw", {-1.8f, -1.8f, 0.0f}, {2.16f, 0.72f, 0.0f}, 1),
                              EditorFixture::Entry("Traps/Bat", {1.8f, -2.52f, 0.0f}, {0.0f, 1.44f, 0.0f}, 0),
                              EditorFixture::Entry("Traps/Walker", {0.36f, -2.52f, 0.0f}, {2.88f, 0.0f, 0.0f}),
                              EditorFixture::Entry("Bricks/Level2/Block", {0.36f, -3.24f, 0.0f})});
    level.background = "Background/Level3/lv2";
    // The indexes follow the order of the list above: 2 is the walker and 3 the block, so a new
    // entry must go at the end or these two lines change their targets.
    level.objects[2].scale = {2.0f, 2.0f, 2.0f};
    level.objects[3].rot = {0.0f, 180.0f, 90.0f};
    return level;
}

bool ButtonIn(engine::Runtime& rt, const std::string& dialog)
{
    // A dialog that is not there and a dialog without the button both give false. True says only
    // that the button exists, not that it is active.
    engine::GameObject* d = rt.Find(dialog);
    return d && d->transform().Find("Panel/BackToEditor");
}

TEST(EditorPlayTest, PlayAndBackRestoresTheContentAndKeepsTheHistory)
{
    EditorFixture f;
    f.Open();
    f.Load(Designed());
    // The flip is an edit made before the play, so the history holds a step that can be undone
    // after the return.
    f.panel().Select(f.Find("Traps/Walker"));
    f.panel().Flip();
    f.Step(2);
    const LevelData before = f.Content();
    const size_t steps = f.editor().history().undoCount();

    f.editor().Play();
    f.Step(2);
    ASSERT_TRUE(Scenes::IsScene(Scenes::GAME_PLAY));
    ASSERT_TRUE(game::LevelManager::data);
    EXPECT_EQ(*game::LevelManager::data, before);
    // The play scene offers the way back on its pause dialog.
    game::GameManager::instance->Pause(true);
    f.Step(2);
    ASSERT_TRUE(ButtonIn(f.harness().runtime(), "PauseDialog"));
    f.harness()
        .runtime()
        .Find("PauseDialog")
        ->transform()
        .Find("Panel/BackToEditor")
        ->gameObject()
        .GetComponent<engine::Button>()
        ->Press();
    f.Step(4);
    ASSERT_TRUE(Scenes::IsScene(Scenes::LEVEL_EDITOR));
    EXPECT_EQ(f.Content(), before);
    // Coming back may neither empty the history nor add a step to it. The Undo below then has to
    // change the content, which shows that the kept steps still work and are not merely counted.
    EXPECT_EQ(f.editor().history().undoCount(), steps);
    f.editor().Undo();
    f.Step(2);
    EXPECT_NE(f.Content(), before);
}

TEST(EditorPlayTest, PlayingAStoredFileComesBackToTheEditorsContent)
{
    EditorFixture f;
    f.Open();
    f.Load(Designed());
    const LevelData before = f.Content();
    const std::filesystem::path file = f.DataFolder() / "other.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Play is given its path.
    std::ofstream(file) << EditorFixture::Level().ToJsonString() << "\n";
    game::LevelEditor::Play(file.string());
    f.Step(2);
    ASSERT_TRUE(Scenes::IsScene(Scenes::GAME_PLAY));
    EXPECT_EQ(*game::LevelManager::data, EditorFixture::Level());
    game::GameManager::instance->BackToLevelEditor();
    f.Step(4);
    EXPECT_EQ(f.Content(), before);
    // A play not from the editor shows no way back.
    game::LevelManager::PlayLevel(1);
    f.Step(2);
    game::GameManager::instance->Pause(true);
    f.Step(2);
    EXPECT_FALSE(ButtonIn(f.harness().runtime(), "PauseDialog"));
}

TEST(EditorPlayTest, TheMenuLeadsIntoTheEditorWithTheTopAdvertAwayFromItsTools)
{
    EditorFixture f;
    // Answers for the first banner at the top. With no such banner it is false, so the
    // expectations of true need one that was created and is visible.
    auto topAdvertShown = [&f] {
        for (const auto& banner : f.harness().ads().banners)
        {
            if (banner.position == engine::AdvertisingService::Position::TOP)
            {
                return banner.visible;
            }
        }
        return false;
    };
    f.harness().LoadScene(Scenes::MAIN_MENU);
    f.Step(2);
    EXPECT_TRUE(topAdvertShown());
    engine::GameObject* button = f.harness().runtime().Find("EditorButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->Press();
    f.Step(2);
    EXPECT_TRUE(Scenes::IsScene(Scenes::LEVEL_EDITOR));
    EXPECT_NE(game::LevelEditor::instance, nullptr);
    EXPECT_FALSE(topAdvertShown()) << "over the tool strip";
    game::LevelEditor::instance->Leave();
    f.Step(2);
    ASSERT_TRUE(Scenes::IsScene(Scenes::MAIN_MENU));
    EXPECT_TRUE(topAdvertShown()) << "back with the menu";
}

} // namespace
