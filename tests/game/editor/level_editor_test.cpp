// The editor controller: level files (names, bytes, failures), loading and
// clearing, the mail link, the unlock field (for developers only), the
// back key and the questions on leaving with unsaved changes.
#include "engine/core/runtime.h"
#include "engine/core/file_read.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/core/time.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_builder.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_text.h"
#include "game/editor/developer_tools.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/levels/level_limits.h"
#include "game/levels/scenes.h"
#include "game/state/attributes.h"
#include "game/gameplay/game_manager.h"
#include "game/ui/alert.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>

namespace
{
using game::LevelData;
using game::LevelEditor;
using testing_support::AppHarness;
using testing_support::EditorFixture;

// Saves, loads the file and saves again under the same name; the two files must have the same
// bytes whatever the object's scale, so the scale must not leak into the stored target.
TEST(LevelEditorFiles, SaveLoadSaveKeepsTheStoredTargetAtAnyScale)
{
    for (float scale : {2.0f, 0.3f, 1.7f, 3.0f})
    {
        EditorFixture f;
        f.Open();
        LevelData level =
            EditorFixture::Level({EditorFixture::Entry("Traps/Walker", {0.36f, -2.52f, 0.0f}, {1.0f, 0.0f, 0.0f}),
                                  EditorFixture::Entry("Traps/Saw", {1.08f, 0.36f, 0.0f}, {0.7f, 1.9f, 0.0f}, 1)});
        // Objects 0 and 1 are the door and the treasure that `Level` puts first, so the walker is
        // 2 and the saw is 3.
        level.objects[2].scale = {scale, scale, scale};
        level.objects[3].scale = {scale, scale, scale};
        f.Load(level);
        ASSERT_TRUE(f.editor().Save("scaled"));
        const std::string first = EditorFixture::ReadAll(f.DataFolder() / "scaled.json");
        ASSERT_TRUE(LevelEditor::LoadLevel((f.DataFolder() / "scaled.json").string()));
        // The load needs frames to take effect; without them the second save could write the
        // content from before it.
        f.Step(3);
        ASSERT_TRUE(f.editor().Save("scaled"));
        EXPECT_EQ(EditorFixture::ReadAll(f.DataFolder() / "scaled.json"), first) << "scale " << scale;
        // Equal files alone would also pass if both saves had changed the target in the same way,
        // so the values are compared with the ones put in.
        const LevelData saved = *LevelData::Create(first);
        EXPECT_EQ(saved.objects[2].target, (engine::Vec3{1.0f, 0.0f, 0.0f})) << scale;
        EXPECT_EQ(saved.objects[3].target, (engine::Vec3{0.7f, 1.9f, 0.0f})) << scale;
        EXPECT_EQ(saved.objects[3].movingMode, game::MovingMode::CIRCULAR);
    }
}

TEST(LevelEditorFiles, ASavedFileIsOneCompactLineAsLevelFmtPrintsIt)
{
    EditorFixture f;
    f.Open();
    f.Load(EditorFixture::Level({EditorFixture::Entry("Traps/Bat", {0.5f, 1.25f, 0.0f}, {3.0f, 0.0f, 0.0f})}));
    ASSERT_TRUE(f.editor().Save("one"));
    const std::string text = EditorFixture::ReadAll(f.DataFolder() / "one.json");
    // Guards the next check: for an empty text `size() - 1` wraps round to `npos`, which is also
    // what `find` returns, and the comparison would pass.
    ASSERT_FALSE(text.empty());
    // The first newline found is the last byte, so there is no other.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    // Parsing the file and writing it again gives the same bytes, apart from the newline that ends
    // the file.
    EXPECT_EQ(text, LevelData::Create(text)->ToJsonString() + "\n");
    EXPECT_EQ(*LevelData::Create(text), f.Content());
}

TEST(LevelEditorFiles, TypedNamesGiveFilesDirectlyInTheDataFolder)
{
    struct Case
    {
        std::string typed;
        std::string file; // empty: refused
    };
    // The part after the last slash or backslash counts, blanks around it are cut, and an empty
    // rest becomes "level". The extension is added even to a name that has it. The literal with
    // \x01 is split because "b" would be read as another hex digit, and the one with a zero byte
    // gives its length because a plain literal would end there.
    const Case cases[] = {
        {"", "level.json"},
        {"abc", "abc.json"},
        {"sub/abc", "abc.json"},
        {"..\\..\\up", "up.json"},
        {"abc.json", "abc.json.json"},
        {"/", "level.json"},
        {"a\x01"
         "b",
         ""},
        {std::string("a\0b", 3), ""},
        {"tab\there", ""},
        {"   ", "level.json"},
        {"  my level  ", "my level.json"},
        {"..", ""},
        {".hidden", ""},
        {"a:b*c?", ""},
        {"say \"hi\"", ""},
    };
    for (const Case& c : cases)
    {
        // A new editor for each case, so the folder starts empty and the list shows what this one
        // name produced.
        EditorFixture f;
        f.Open();
        const bool saved = f.editor().Save(c.typed);
        EXPECT_EQ(saved, !c.file.empty()) << c.typed;
        std::vector<std::string> names;
        for (const std::string& p : f.editor().GetFiles())
        {
            names.push_back(std::filesystem::path(p).filename().string());
        }
        if (c.file.empty())
        {
            EXPECT_TRUE(names.empty()) << c.typed;
            // A refusal must be told to the user, not just returned.
            EXPECT_NE(f.editor().status(), "");
        }
        else
        {
            EXPECT_EQ(names, std::vector<std::string>{c.file}) << c.typed;
        }
        // Nothing was written beside the data folder.
        for (const auto& entry : std::filesystem::directory_iterator(f.harness().dataDir()))
        {
            // The iterator does not enter subfolders, so files properly saved in the data folder
            // are not met here; a name that climbed out of it would be.
            EXPECT_NE(entry.path().extension(), ".json") << entry.path();
        }
    }
}

TEST(LevelEditorFiles, AFailedSaveReportsItAndLeavesTheOldFile)
{
    EditorFixture f;
    f.Open();
    ASSERT_TRUE(f.editor().Save("keep"));
    const std::string before = EditorFixture::ReadAll(f.DataFolder() / "keep.json");
    // The content now differs from keep.json, so a failed save that touched the old file would
    // show in the comparison at the end.
    f.Load(EditorFixture::Level({EditorFixture::Entry("Traps/Spike", {0.0f, 0.0f, 0.0f})}));

    // A name the file system refuses (longer than a file name may be).
    EXPECT_FALSE(f.editor().Save(std::string(300, 'k')));
    EXPECT_NE(f.editor().status().find("Not saved"), std::string::npos);
    // A target that cannot be replaced: the old entry stays as it was.
    std::filesystem::create_directory(f.DataFolder() / "busy.json");
    // A directory already has the name of the file, so the save cannot put its file there.
    EXPECT_FALSE(f.editor().Save("busy"));
    EXPECT_TRUE(std::filesystem::is_directory(f.DataFolder() / "busy.json"));

    EXPECT_EQ(EditorFixture::ReadAll(f.DataFolder() / "keep.json"), before);
    for (const std::string& p : f.editor().GetFiles())
    {
        // A search from position 0 can match only at the start, so this tests for the prefix ".~":
        // no failed save may leave such a file in the list.
        EXPECT_EQ(std::filesystem::path(p).filename().string().rfind(".~", 0), std::string::npos) << p;
    }
}

TEST(LevelEditorContent, LoadRemovesDoorAndTreasureClearKeepsThem)
{
    EditorFixture f;
    f.Open();
    ASSERT_NE(f.Find("Items/Door"), nullptr);
    // An empty record is a valid load. It takes away even the door and the treasure a new editor
    // starts with, as a load replaces everything.
    f.Load(LevelData{});
    EXPECT_TRUE(f.Placed().empty());

    f.Load(EditorFixture::Level({EditorFixture::Entry("Traps/Spike", {1.0f, 0.0f, 0.0f}),
                                 EditorFixture::Entry("Traps/Nothing", {2.0f, 0.0f, 0.0f}),
                                 EditorFixture::Entry("Traps/Fire", {3.0f, 0.0f, 0.0f})}));
    // The unknown entry is skipped and the rest placed.
    EXPECT_EQ(f.Placed().size(), 4u);
    // The number counts from 0 in the file's list: door 0, treasure 1, spike 2, then the unknown
    // entry. The four placed objects are the other ones.
    EXPECT_TRUE(f.harness().log().Contains("Level object 3 'Traps/Nothing' skipped: no such template"));
    f.editor().Clear();
    f.Step(2);
    // Must stop the test on failure, as the lines below use the door without asking whether it is
    // there.
    ASSERT_EQ(f.Placed().size(), 2u);
    EXPECT_NE(f.Find("Items/Door"), nullptr);
    EXPECT_NE(f.Find("Items/Treasure"), nullptr);
    // The door is needed in a level, so the editor does not let it be removed, and it has no
    // handle for a target.
    EXPECT_FALSE(f.Find("Items/Door")->isRemovable);
    EXPECT_TRUE(f.Find("Items/Door")->target.get() == nullptr);
}

// A file the play scene would not build whole (values or a number of objects beyond the game's limits) is not
// loaded half-way nor play-tested: the content stays, the status line says why, and mailing the file warns of it.
// At the bounds the file loads.
TEST(LevelEditorContent, AFileBeyondTheGamesLimitsIsToldAndNotLoadedOrPlayed)
{
    // Each case damages an otherwise good level through `change`, and `why` is the exact reason
    // the editor must give.
    struct Case
    {
        const char* name;
        std::function<void(LevelData&)> change;
        std::string why; // empty: loaded
    };
    // Limits apply to the size of a value whatever its sign, and the bound itself is allowed: 1000
    // and -1000 load. When two objects are out of range, the first is spelled out and the other is
    // counted, as in "(and 1 more)". The crowded level grows from 3 objects to 2001 by copies of
    // the spike.
    const Case cases[] = {
        {"far", [](LevelData& l) { l.objects[2].pos.x = 3e7f; }, "object 2 'Traps/Spike': pos.x is 3e+07, beyond 1000"},
        {"flat", [](LevelData& l) { l.objects[2].scale = {}; },
         "object 2 'Traps/Spike': scale.x is 0, too thin (below 0.01)"},
        {"huge",
         [](LevelData& l) {
             l.objects[0].scale.y = 1e10f;
             l.objects[2].scale.y = -1e10f;
         },
         "object 0 'Items/Door': scale.y is 1e+10, beyond 100 (and 1 more)"},
        {"endless", [](LevelData& l) { l.objects[2].target.x = -1e9f; },
         "object 2 'Traps/Spike': target.x is -1e+09, beyond 2000"},
        {"crowded", [](LevelData& l) { l.objects.resize(game::LevelLimits::MAX_OBJECTS + 1, l.objects[2]); },
         "2001 objects, beyond 2000"},
        {"bounds",
         [](LevelData& l) {
             l.objects[2].pos = {1000.0f, -1000.0f, 0.0f};
             l.objects[2].scale = {100.0f, -100.0f, 1.0f};
         },
         ""},
    };
    EditorFixture f;
    f.Open();
    // With an opener that takes nothing, the status line would speak of the missing mail program
    // and not of the limits.
    f.harness().urls().opens = true;
    const LevelData before = EditorFixture::Level({EditorFixture::Entry("Traps/Fire", {1.0f, 0.0f, 0.0f})});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Puts the same known content back before each case, so a half-done load would show as a
        // difference from `before`.
        f.Load(before);
        LevelData level = EditorFixture::Level({EditorFixture::Entry("Traps/Spike", {2.0f, 0.0f, 0.0f})});
        c.change(level);
        const std::filesystem::path file = f.DataFolder() / (std::string(c.name) + ".json");
        // Written directly, because the editor should not have to hold the content it is meant to
        // refuse.
        std::ofstream(file, std::ios::binary) << level.ToJsonString() << "\n";
        f.harness().log().Clear();

        // True even for a file that will be refused: the refusal shows in the status line and in
        // the unchanged content. The overload that takes a parsed record, used below, returns
        // false instead.
        EXPECT_TRUE(LevelEditor::LoadLevel(file.string()));
        f.Step(2);
        if (c.why.empty())
        {
            // The objects alone are compared, since a load does not take the file's background id.
            EXPECT_EQ(f.Content().objects, level.objects);
            EXPECT_FALSE(f.harness().log().Contains("skipped")) << f.harness().log().Dump();
            continue;
        }
        EXPECT_EQ(f.Content(), before);
        EXPECT_EQ(f.editor().status(), std::string(c.name) + ".json not loaded: " + c.why);
        // The limits are checked for the file as a whole before any object is built, so no message
        // about a single skipped object may appear.
        EXPECT_FALSE(f.harness().log().Contains("skipped")) << "nothing was placed";
        // The pasted text is refused the same way; mailing the file warns of it.
        EXPECT_FALSE(LevelEditor::LoadLevel(LevelData::Create(level.ToJsonString())));
        // Pasted text has no file name, so the message starts with "Level"; the reason is the
        // same.
        EXPECT_EQ(f.editor().status(), "Level not loaded: " + c.why);
        ASSERT_TRUE(LevelEditor::SendMail(file.string()));
        EXPECT_NE(f.editor().status().find("beyond the game's limits: " + c.why), std::string::npos)
            << f.editor().status();
        // Nor is it play-tested: the editor stays, and says why.
        EXPECT_FALSE(LevelEditor::Play(file.string()));
        EXPECT_EQ(f.editor().status(), std::string(c.name) + ".json not played: " + c.why);
        // Gives a scene change that was wrongly asked for the frames to happen, before the scene
        // is checked.
        f.Step(2);
        EXPECT_TRUE(game::Scenes::IsScene(game::Scenes::LEVEL_EDITOR));
        EXPECT_EQ(f.Content(), before);
    }
}

TEST(LevelEditorContent, LoadKeepsTheEditorsBackgroundIdAndTakesThePath)
{
    EditorFixture f;
    f.Open();
    LevelData level = EditorFixture::Level();
    level.backgroundId = 3;
    level.background = "Background/Level2/lv2";
    f.Load(level);
    // The id stays at the editor's own 0 although the file says 3; the background path is what the
    // load takes over.
    EXPECT_EQ(f.Content().backgroundId, 0);
    EXPECT_EQ(f.Content().background, "Background/Level2/lv2");
    // Text that is no level changes nothing.
    const LevelData before = f.Content();
    // The parser returns no record for this text, and `LoadLevel` must accept that empty result
    // without clearing the editor.
    LevelEditor::LoadLevel(LevelData::Create("{not json"));
    f.Step(2);
    EXPECT_EQ(f.Content(), before);
}

TEST(LevelEditorMail, TheLinkCarriesTheFileEscapedAndDecodesBack)
{
    EditorFixture f;
    f.Open();
    const std::filesystem::path file = f.DataFolder() / "list.json";
    // Not a level at all: the mail carries the bytes of the file as they are, final newline
    // included.
    std::ofstream(file, std::ios::binary) << "[1, 2]\n";
    const auto url = LevelEditor::SendMail(file.string());
    ASSERT_TRUE(url);
    EXPECT_EQ(url->rfind("mailto:", 0), 0u);
    EXPECT_NE(url->find("?subject=Quarrapin&body="), std::string::npos);
    // The 6 skips "&body=". The space becomes %20, not a plus sign, and the hex digits are in
    // lower case.
    EXPECT_EQ(url->substr(url->find("&body=") + 6), "%5b1%2c%202%5d%0a");
    EXPECT_EQ(EditorFixture::MailBody(*url), "[1, 2]\n");
    EXPECT_TRUE(f.harness().log().Contains("Send email " + *url));
    // The link goes to the platform's opener; one that takes nothing is told in the status line.
    ASSERT_EQ(f.harness().urls().links(), std::vector<std::string>{*url});
    EXPECT_EQ(f.editor().status(), "No mail program took the level");
    f.harness().urls().opens = true;
    // Emptied so that the old message cannot hide what the next mail writes; a complete level that
    // is taken leaves the line empty.
    f.editor().ShowStatus("");

    // A level with quotes, braces, line feeds and a name beyond ASCII.
    LevelData level = EditorFixture::Level();
    level.background = "Background/Level1/lv1 \"été\" + {x}\n~(a)*b-c._";
    std::ofstream(f.DataFolder() / "odd.json", std::ios::binary) << level.ToJsonString() << "\n";
    const auto odd = LevelEditor::SendMail((f.DataFolder() / "odd.json").string());
    ASSERT_TRUE(odd);
    // The bytes are compared first, then the parsed record: the escaping must lose nothing, and
    // the body must still read as the same level.
    EXPECT_EQ(EditorFixture::MailBody(*odd), level.ToJsonString() + "\n");
    EXPECT_EQ(*LevelData::Create(EditorFixture::MailBody(*odd)), level);
    EXPECT_EQ(f.harness().urls().links().back(), *odd);
    EXPECT_EQ(f.editor().status(), "");
    // What a level lacks is told before it leaves; it is mailed all the same.
    LevelData doorless = EditorFixture::Level();
    // `Level` puts the door first, so this removes it.
    doorless.objects.erase(doorless.objects.begin());
    std::ofstream(f.DataFolder() / "doorless.json", std::ios::binary) << doorless.ToJsonString() << "\n";
    ASSERT_TRUE(LevelEditor::SendMail((f.DataFolder() / "doorless.json").string()));
    EXPECT_EQ(f.editor().status(), "Mailed, but: no door");
    EXPECT_FALSE(LevelEditor::SendMail((f.DataFolder() / "gone.json").string()));
    // The three are list, odd and doorless; the file that does not exist gives no link and opens
    // nothing.
    EXPECT_EQ(f.harness().urls().links().size(), 3u);
}

TEST(LevelEditorMail, EscapeKeepsOnlyUnreservedCharacters)
{
    // Escaping works byte by byte, so "é" gives two escapes, one for each UTF-8 byte. Letters,
    // digits and ()*-._~ stay as they are, while a plus sign is escaped because some readers take
    // it for a space.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a Z9", "a%20Z9"},
        {"+", "%2b"},
        {"\n", "%0a"},
        {"{\"", "%7b%22"},
        {"é", "%c3%a9"},
        {"()*-._~", "()*-._~"},
        {"!#$&',/:;=?@[]^`|}", "%21%23%24%26%27%2c%2f%3a%3b%3d%3f%40%5b%5d%5e%60%7c%7d"},
        {"\x7f", "%7f"},
    };
    for (const auto& [text, escaped] : cases)
    {
        EXPECT_EQ(LevelEditor::MyEscapeURL(text), escaped) << text;
    }
}

TEST(LevelEditorUnlock, TheFieldSetsTheHighestLevelEitherWay)
{
    struct Case
    {
        std::string text;
        int expected;
    };
    // Blanks around the number and a leading plus are accepted. Empty text, letters, a number with
    // something after it and a number too large for an int leave the level at 12. The 5 shows that
    // the field can also lower it.
    const Case cases[] = {{"5", 5},   {"20", 20}, {"", 12},   {"x", 12},
                          {" 7 ", 7}, {"+9", 9},  {"3x", 12}, {"99999999999", 12}};
    for (const Case& c : cases)
    {
        EditorFixture f;
        f.Open();
        // A known start that no valid case asks for, so a refused text can be told from an
        // accepted one.
        game::Attributes::highest_level(12);
        engine::GameObject& holder = f.harness().runtime().CreateObject("Field");
        engine::InputField& field = holder.AddComponent<engine::InputField>();
        // Set without a notification, so the explicit call below is what applies the text.
        field.SetTextWithoutNotify(c.text);
        f.editor().UnlockLevel(field);
        EXPECT_EQ(game::Attributes::highest_level(), c.expected) << "'" << c.text << "'";
    }
}

TEST(LevelEditorUnlock, TheFieldIsOnlyBuiltForTheGamesDevelopers)
{
    for (bool developer : {false, true})
    {
        if (developer)
        {
            // Set before the fixture exists, because the editor decides about the field while it
            // builds its UI.
            setenv(game::DeveloperTools::ENVIRONMENT_VARIABLE, "1", 1);
        }
        EditorFixture f;
        f.Open();
        // Cleared before the first assertion that can leave the test early, so the variable does
        // not reach other tests in the same process.
        unsetenv(game::DeveloperTools::ENVIRONMENT_VARIABLE);
        engine::GameObject* ui = f.harness().runtime().Find("EditorUI");
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(AppHarness::FindWidget(*ui, "UnlockLevel") != nullptr, developer) << "developer " << developer;
    }
}

TEST(LevelEditorBackKey, ClosesTheDialogInFrontBeforeAskingToQuit)
{
    EditorFixture f;
    f.Open();
    auto& script = engine::ScriptedInput::Of(f.harness().runtime());
    engine::GameObject* ui = f.harness().runtime().Find("EditorUI");
    ASSERT_NE(ui, nullptr);
    for (const char* name : {"BackgroundDialog", "SavePanel", "ImportDialog"})
    {
        engine::GameObject* object = AppHarness::FindWidget(*ui, name);
        ASSERT_NE(object, nullptr) << name;
        game::Dialog& dialog = *object->GetComponent<game::Dialog>();
        dialog.Open();
        // Lets the opened dialog settle, so that the key press finds it in front.
        f.Step(2);
        script.Back(engine::Time::frameCount());
        // Dialogs close with an animation, and `isOpen` is checked after enough frames for it to
        // end.
        f.Step(60);
        EXPECT_FALSE(dialog.isOpen()) << name;
        // One press does one thing: closing the dialog must not also bring up the question about
        // quitting.
        EXPECT_FALSE(f.editor().alert->isOpen()) << name;
    }
    script.Back(engine::Time::frameCount());
    f.Step(2);
    EXPECT_TRUE(f.editor().alert->isOpen()) << "with no dialog open the back key asks";
}

TEST(LevelEditorUnsaved, LeavingOrQuittingWithUnsavedChangesSaysSo)
{
    EditorFixture f;
    f.Open();
    auto questions = [&] {
        f.editor().AskLeave();
        // Copied at once, because both questions use the same alert and `AskQuit` overwrites the
        // text.
        std::string leave = f.editor().alert->content->text;
        f.editor().AskQuit();
        return leave + " / " + f.editor().alert->content->text;
    };
    const std::string clean = "Leave the editor? / Quit ?";
    const std::string unsaved = "Leave without saving? / Quit without saving?";
    EXPECT_EQ(questions(), clean) << "as the editor starts";

    // A load from a record, unlike one from a file, counts as an edit, as no file holds this
    // content.
    f.Load(EditorFixture::Level({EditorFixture::Entry("Traps/Saw", {0.0f, 0.0f, 0.0f})}));
    EXPECT_EQ(questions(), unsaved) << "after an edit";
    f.editor().Play();
    f.Step(2);
    // The play-test replaces the editor's scene, so both the content and the mark that it is
    // unsaved have to outlive the editor object.
    game::GameManager::instance->BackToLevelEditor();
    f.Step(4);
    EXPECT_EQ(questions(), unsaved) << "back from a play-test";

    // Saving clears the mark without any change to the content.
    ASSERT_TRUE(f.editor().Save("kept"));
    EXPECT_EQ(questions(), clean) << "once saved";
    f.Load(EditorFixture::Level());
    EXPECT_EQ(questions(), unsaved) << "after another edit";
    // Loading by path clears the mark again, since the content is then what the file holds.
    ASSERT_TRUE(LevelEditor::LoadLevel((f.DataFolder() / "kept.json").string()));
    f.Step(2);
    EXPECT_EQ(questions(), clean) << "with the saved file loaded again";
}

TEST(LevelEditorBackKey, FirstPressAsksSecondClosesConfirmQuits)
{
    EditorFixture f;
    f.Open();
    auto& script = engine::ScriptedInput::Of(f.harness().runtime());
    script.Back(engine::Time::frameCount());
    f.Step(2);
    ASSERT_TRUE(f.editor().alert->isOpen());
    // Opening the question must not quit by itself; that takes the confirmation at the end.
    EXPECT_FALSE(f.harness().runtime().quitRequested());
    // The second press closes it as the back key closes any dialog (animated).
    script.Back(engine::Time::frameCount());
    f.Step(60);
    EXPECT_FALSE(f.editor().alert->isOpen());
    // A third press asks again, so closing the alert left the back key working as at the start.
    script.Back(engine::Time::frameCount());
    f.Step(2);
    ASSERT_TRUE(f.editor().alert->isOpen());
    f.editor().alert->Confirm();
    // Checked without a step: the request to quit is made inside `Confirm`.
    EXPECT_TRUE(f.harness().runtime().quitRequested());
}

} // namespace
