// The save panel and the import dialog: the list in the file system's
// order, appended and never doubled; the selection rules; "No File
// selected!!!"; Save, Load, Play, Mail and Delete; importing pasted text.
#include "engine/core/file_read.h"
#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_text.h"
#include "game/editor/file_entry.h"
#include "game/editor/import_dialog.h"
#include "game/editor/level_editor.h"
#include "game/editor/save_panel.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/scenes.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
using game::LevelData;
using game::LevelEditor;
using game::SavePanel;
using testing_support::EditorFixture;

// Fixture for the save panel: the editor is open with no level loaded by the test yet, and helpers
// act on whichever panel is in the current scene. Buttons and rows are tapped through their
// widgets, while closing the panel and typing a name call the objects directly.
struct Files : ::testing::Test
{
    EditorFixture f;
    void SetUp() override
    {
        f.Open();
    }
    // Looks the panel up anew on each call instead of keeping a pointer, because leaving for the
    // play scene and coming back replaces the editor's objects. A reference taken before such a
    // change must not be used after it.
    SavePanel& Panel()
    {
        auto* panel = f.harness().runtime().Find("EditorUI")->GetComponentInChildren<SavePanel>(true);
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // Taps only when the panel is closed, so a test may call it without knowing the current state.
    // A failed ASSERT here ends this helper, not the test that called it.
    void OpenPanel()
    {
        if (!Panel().isOpen())
        {
            f.TapWidget("Files");
        }
        ASSERT_TRUE(Panel().isOpen());
    }
    void ClosePanel()
    {
        Panel().Close();
        f.Step(2);
    }
    // The names in the order the panel holds its entries, with repeats kept, so comparisons check
    // order and doubling as well as content.
    std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        for (game::FileEntry* e : Panel().Entries())
        {
            out.push_back(e->levelName);
        }
        return out;
    }
    // Gives the first entry with that name, or null when there is none. With notes.txt and
    // notes.json both listed as "notes", the second one cannot be reached this way.
    game::FileEntry* Entry(const std::string& name)
    {
        for (game::FileEntry* e : Panel().Entries())
        {
            if (e->levelName == name)
            {
                return e;
            }
        }
        return nullptr;
    }
    // Picks an entry with a finger, as the user does.
    void Pick(const std::string& name)
    {
        game::FileEntry* e = Entry(name);
        ASSERT_NE(e, nullptr) << name;
        f.TapWidget(*testing_support::AppHarness::FindWidget(e->gameObject(), "Row"));
        // Confirms that the tap reached this entry's row; otherwise the button tapped next would
        // act on another file or on none.
        ASSERT_EQ(Panel().current.get(), e);
    }
    void Type(const std::string& name)
    {
        Panel().fileName->SetText(name);
    }
    void Write(const std::string& file, const std::string& text)
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file, so its text is on disk before the panel next looks at the folder.
        std::ofstream(f.DataFolder() / file) << text;
    }
    std::string Status()
    {
        return Panel().status->text;
    }
};

TEST_F(Files, ActionsThatNeedAPickedFileSayNoFileSelectedAndDoNothingElse)
{
    // One file is listed but not picked, so a button that fell back to the first entry would be
    // caught loading, playing or deleting it.
    Write("a.json", EditorFixture::Level().ToJsonString() + "\n");
    // The editor holds something other than a.json, so an unwanted load would show up as changed
    // content.
    f.Load(EditorFixture::Level({EditorFixture::Entry("Traps/Spike", {1.0f, 0.0f, 0.0f})}));
    const LevelData before = f.Content();
    OpenPanel();
    // The buttons are tapped one after another in the same open panel; the checks after each tap
    // name the button in their message, so a failure points at the one that caused it.
    for (const char* button : {"LoadFile", "PlayFile", "MailFile", "DeleteFile"})
    {
        f.TapWidget(button);
        EXPECT_EQ(Status(), SavePanel::NO_FILE) << button;
        EXPECT_TRUE(Panel().isOpen()) << button;
        EXPECT_EQ(f.Content(), before) << button;
        EXPECT_TRUE(game::Scenes::IsScene(game::Scenes::LEVEL_EDITOR)) << button;
        EXPECT_EQ(Names(), std::vector<std::string>{"a"}) << button;
    }
    EXPECT_TRUE(std::filesystem::exists(f.DataFolder() / "a.json"));
    // The text stays once shown, through closing and a save.
    ClosePanel();
    OpenPanel();
    Type("b");
    f.TapWidget("SaveFile");
    EXPECT_EQ(Status(), SavePanel::NO_FILE);
}

TEST_F(Files, TheListKeepsFileSystemOrderAppendsNewFilesAndNeverDoubles)
{
    // A file that is no level and has no .json ending is listed too, by its name without the
    // extension.
    Write("notes.txt", "not a level");
    OpenPanel();
    EXPECT_EQ(Names(), std::vector<std::string>{"notes"});
    // Saving under that name writes a second file, notes.json, listed the next time the panel shows.
    Type("notes");
    f.TapWidget("SaveFile");
    EXPECT_FALSE(Panel().isOpen());
    EXPECT_TRUE(std::filesystem::exists(f.DataFolder() / "notes.json"));
    // The save added .json to the typed name, so the text file of the same stem keeps its content.
    EXPECT_EQ(EditorFixture::ReadAll(f.DataFolder() / "notes.txt"), "not a level");
    OpenPanel();
    // Two different files give the same displayed name, and both must be listed: the panel tells
    // files apart by path, not by the name it shows.
    EXPECT_EQ(Names(), (std::vector<std::string>{"notes", "notes"}));
    ClosePanel();
    OpenPanel();
    // Showing the panel once more with nothing new on disk must add nothing. The row objects and
    // the stored paths are counted separately because the two lists have to stay in step.
    EXPECT_EQ(Panel().Entries().size(), 2u);
    EXPECT_EQ(Panel().fileList.size(), 2u);
}

TEST_F(Files, ADeletedFileLeavesTheListAndSavedAgainComesBackAtTheEnd)
{
    // The order in which the file system returns these three is not assumed. The test works with
    // whichever comes first, so that returning to the end is a visible move.
    for (const char* name : {"a.json", "b.json", "c.json"})
    {
        Write(name, EditorFixture::Level().ToJsonString() + "\n");
    }
    OpenPanel();
    ASSERT_EQ(Names().size(), 3u);
    // The path is kept for checks on disk and the bare name for checks on the rows; both must be
    // read before the deletion takes the entry away.
    const std::string first = Panel().fileList.front();
    const std::string name = Names().front();
    Pick(name);
    f.TapWidget("DeleteFile");
    EXPECT_FALSE(std::filesystem::exists(first));
    // The deletion clears the selection but not the name field, and the save below depends on that
    // remaining text.
    EXPECT_EQ(Panel().current.get(), nullptr);
    EXPECT_EQ(Panel().fileName->text(), name);
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_EQ(Entry(name), nullptr);
    // The name field still holds the name: Save writes the file again, listed last.
    f.TapWidget("SaveFile");
    OpenPanel();
    // The path was listed once before, so this also shows that deleting forgets it; if it were
    // still remembered as known, the recreated file would not be listed again.
    EXPECT_EQ(Panel().fileList.back(), first);
    EXPECT_EQ(Names().back(), name);
    EXPECT_EQ(Names().size(), 3u);
}

TEST_F(Files, PickingFillsTheNameAndSaveOverwritesItWithoutAsking)
{
    Write("mine.json", EditorFixture::Level().ToJsonString() + "\n");
    // The editor's content differs from what mine.json holds, so the comparison after saving can
    // only succeed if the file was really overwritten.
    f.Load(EditorFixture::Level({EditorFixture::Entry("Traps/Fire", {2.16f, -2.52f, 0.0f})}));
    OpenPanel();
    Pick("mine");
    EXPECT_EQ(Panel().fileName->text(), "mine");
    // The picked row's label turns yellow; the colour is compared exactly, so the panel must use
    // these same float values.
    EXPECT_EQ(Entry("mine")->fileName->color, (engine::Color{1.0f, 0.92156863f, 0.015686275f, 1.0f}));
    f.TapWidget("SaveFile");
    EXPECT_FALSE(Panel().isOpen());
    // The file is parsed back and compared as a level rather than as text, so its formatting does
    // not matter here.
    EXPECT_EQ(*LevelData::Create(EditorFixture::ReadAll(f.DataFolder() / "mine.json")), f.Content());
    // The selection survives closing and reopening the panel.
    OpenPanel();
    EXPECT_EQ(Panel().current.get(), Entry("mine"));
}

TEST_F(Files, LoadAndPlayThePickedFileAndComeBackToTheEditorsContent)
{
    // Two levels with different objects: the one in the file and the one being edited. Each later
    // comparison shows which of them the editor holds.
    const LevelData stored = EditorFixture::Level({EditorFixture::Entry("Traps/Bomb", {0.72f, -2.52f, 0.0f})});
    Write("stored.json", stored.ToJsonString() + "\n");
    const LevelData mine = EditorFixture::Level({EditorFixture::Entry("Traps/Gun", {-1.44f, 0.0f, 0.0f})});
    f.Load(mine);
    OpenPanel();
    Pick("stored");
    f.TapWidget("PlayFile");
    // The scene change is requested by the tap and takes effect while frames run, so the scene is
    // checked only after stepping.
    f.Step(2);
    ASSERT_TRUE(game::Scenes::IsScene(game::Scenes::GAME_PLAY));
    game::GameManager::instance->BackToLevelEditor();
    f.Step(4);
    ASSERT_TRUE(game::Scenes::IsScene(game::Scenes::LEVEL_EDITOR));
    // Playing a picked file must not replace the work in progress: the editor comes back with its
    // own level, not with the bomb level just played.
    EXPECT_EQ(f.Content(), mine);
    // The panel lists the files again after the scene change, with nothing picked.
    OpenPanel();
    // The selection lives in the panel, which was rebuilt with the scene, so the file has to be
    // picked again before Load can work.
    EXPECT_EQ(Panel().current.get(), nullptr);
    Pick("stored");
    f.TapWidget("LoadFile");
    EXPECT_FALSE(Panel().isOpen());
    EXPECT_EQ(f.Content().objects, stored.objects);

    // A file that vanished keeps the panel open and changes nothing.
    OpenPanel();
    // Removed after the panel has opened and listed its files, so the list still shows an entry
    // with nothing behind it.
    std::filesystem::remove(f.DataFolder() / "stored.json");
    for (const char* button : {"LoadFile", "PlayFile"})
    {
        f.TapWidget(button);
        EXPECT_TRUE(Panel().isOpen()) << button;
        EXPECT_TRUE(game::Scenes::IsScene(game::Scenes::LEVEL_EDITOR)) << button;
        EXPECT_EQ(f.Content().objects, stored.objects) << button;
    }
}

TEST_F(Files, ImportingASavedFilesTextGivesWhatLoadingTheFileGives)
{
    // The objects cover different parts of a record: a horizontal target, a vertical target with
    // an extra value, and a brick without either. A field lost on one of the two routes would make
    // the results differ.
    f.Load(EditorFixture::Level({EditorFixture::Entry("Traps/Walker", {0.36f, -2.52f, 0.0f}, {2.0f, 0.0f, 0.0f}),
                                 EditorFixture::Entry("Traps/Bat", {-1.8f, 1.08f, 0.0f}, {0.0f, -1.44f, 0.0f}, 1),
                                 EditorFixture::Entry("Bricks/Level2/Wall", {-2.52f, -0.36f, 0.0f})}));
    ASSERT_TRUE(f.editor().Save("shared"));
    const std::string text = EditorFixture::ReadAll(f.DataFolder() / "shared.json");
    // The reference is what the editor holds after loading the file, not what it held before
    // saving, so import is measured against loading itself.
    ASSERT_TRUE(LevelEditor::LoadLevel((f.DataFolder() / "shared.json").string()));
    f.Step(3);
    const LevelData loaded = f.Content();

    // Clears the editor first; otherwise an import that did nothing would still match the loaded
    // content.
    f.Load(EditorFixture::Level());
    auto* import = f.harness().runtime().Find("EditorUI")->GetComponentInChildren<game::ImportDialog>(true);
    ASSERT_NE(import, nullptr);
    f.TapWidget("Import");
    ASSERT_TRUE(import->isOpen());
    import->input->SetText(text);
    f.TapWidget("ImportText");
    EXPECT_FALSE(import->isOpen());
    EXPECT_EQ(f.Content(), loaded);
    // Importing writes no file.
    EXPECT_EQ(f.editor().GetFiles().size(), 1u);

    // Text that is no level changes nothing and says so in a few words (the
    // parser's detail goes to the log); the dialog stays open with the text.
    f.TapWidget("Import");
    ASSERT_TRUE(import->isOpen());
    // Four ways to fail: no text, valid JSON whose pos is a number instead of a position, a plain
    // word, and blanks ten bytes over the size limit.
    for (const std::string& bad : {std::string(), std::string("{\"objects\":[{\"pos\":3}]}"), std::string("hello"),
                                   std::string(LevelData::MAX_TEXT_BYTES + 10, ' ')})
    {
        import->input->SetText(bad);
        const std::string typed = import->input->text(); // the field may hold less than was pasted
        f.TapWidget("ImportText");
        EXPECT_TRUE(import->isOpen());
        // Compared inside EXPECT_TRUE, so a failure prints the short message and not two texts
        // that may be very long.
        EXPECT_TRUE(import->input->text() == typed) << "the text is kept";
        EXPECT_EQ(f.Content(), loaded);
        EXPECT_EQ(f.editor().status(), "This text is not a level");
    }
    EXPECT_TRUE(f.harness().log().Contains("Import: not a level: not valid JSON"));
}

} // namespace
