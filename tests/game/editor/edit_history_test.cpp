// Undo and redo over every kind of edit, and the history's own limits.
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/platform/headless/scripted_input.h"
#include "game/editor/edit_history.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/editor/object_control_panel.h"
#include "game/editor/target_controller.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

namespace
{
using game::LevelData;
using testing_support::EditorFixture;

TEST(EditHistory, KeepsTheLastHundredStepsAndIgnoresNonChanges)
{
    game::EditHistory h;
    LevelData d;
    // Sets the starting content, which is no step by itself; recording an equal record right after
    // it is refused.
    h.Reset(d);
    EXPECT_FALSE(h.Record(d));
    // The contents are numbered 0 to 150. With room for 100 steps the oldest fall out, so undo can
    // go back no further than 150 - 100 = 50.
    for (int i = 1; i <= 150; ++i)
    {
        d.backgroundId = i;
        EXPECT_TRUE(h.Record(d));
    }
    EXPECT_EQ(h.undoCount(), game::EditHistory::CAPACITY);
    int undone = 0;
    while (h.Undo())
    {
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(h.current().backgroundId, 50);
    // One redo succeeds and more are left, so the history stands in its middle when the next
    // record comes. A new edit there drops everything that could be redone.
    ASSERT_TRUE(h.Redo());
    d.backgroundId = -1;
    h.Record(d);
    EXPECT_FALSE(h.CanRedo());
}

TEST(EditorUndo, EveryKindOfEditGoesBackAndComesAgainExactly)
{
    EditorFixture f;
    f.Open();
    // Content after each edit, with the untouched editor at index 0; undo and redo are compared
    // with it by index.
    std::vector<LevelData> seen{f.Content()};
    // Lets two frames pass so the edit is recorded, then demands a real change: an edit without
    // one makes no undo step, and the indices would no longer match.
    auto edited = [&](const char* what) {
        f.Step(2);
        const LevelData now = f.Content();
        EXPECT_NE(now, seen.back()) << what;
        seen.push_back(now);
    };
    LevelData level = EditorFixture::Level({EditorFixture::Entry("Traps/Bat", {-1.8f, 1.08f, 0.0f}, {1.44f, 0, 0}),
                                            EditorFixture::Entry("Traps/Walker", {1.8f, -2.52f, 0.0f}, {2.0f, 0, 0}),
                                            EditorFixture::Entry("Traps/Spike", {0.36f, -2.52f, 0.0f})});
    level.background = "Background/Level2/lv1";
    f.Load(level);
    edited("load");
    // Looked up after the load, which replaces the placed objects.
    auto* bat = f.Find("Traps/Bat");
    f.Drag(bat->transform().position(), {{-1.0f, 1.0f, 0.0f}, {-0.5f, 2.0f, 0.0f}});
    edited("move");
    // The press of the drag selected the bat.
    ASSERT_EQ(f.panel().activeObject.get(), f.Find("Traps/Bat"));
    f.panel().IncreaseScale(0.3f);
    edited("scale");
    f.panel().Rotate(90.0f);
    edited("turn");
    f.panel().Flip();
    edited("flip");
    f.panel().SwitchMovingMode();
    edited("moving mode");
    auto& handle = *f.Find("Traps/Walker")->target;
    f.Drag(handle.transform().position(), {{4.0f, -2.52f, 0.0f}});
    edited("handle");
    // The panel works on the selected object, and that was the bat or whatever the handle's drag
    // left; the spike must be selected before it is removed.
    f.panel().Select(f.Find("Traps/Spike"));
    f.panel().Remove();
    edited("delete");
    f.editor().Clear();
    edited("clear");

    // Each undo gives back the content before that edit; the keyboard's shortcut too.
    auto& script = engine::ScriptedInput::Of(f.harness().runtime());
    // Nine edits give ten contents. The decrement in the condition makes the first pass compare
    // with index 8 and the last with index 0.
    for (size_t i = seen.size() - 1; i-- > 0;)
    {
        // Even steps call the editor and odd ones use the key, so both ways must work on the same
        // history.
        if (i % 2 == 0)
        {
            f.editor().Undo();
        }
        else
        {
            // Scripted for the current frame number, so the steps that follow deliver it.
            script.Key(engine::InputEvent::Kind::UNDO, engine::Time::frameCount());
        }
        f.Step(2);
        EXPECT_EQ(f.Content(), seen[i]) << "undo to step " << i;
    }
    EXPECT_FALSE(f.editor().history().CanUndo());
    // Starts at 1, because the first redo brings back the content after the first edit.
    for (size_t i = 1; i < seen.size(); ++i)
    {
        if (i % 2 == 0)
        {
            f.editor().Redo();
        }
        else
        {
            script.Key(engine::InputEvent::Kind::REDO, engine::Time::frameCount());
        }
        f.Step(2);
        EXPECT_EQ(f.Content(), seen[i]) << "redo to step " << i;
    }
    EXPECT_FALSE(f.editor().history().CanRedo());
    // The buttons must agree with the history: at its newest end there is nothing to redo but
    // plenty to undo.
    EXPECT_FALSE(f.editor().redoButton->interactable());
    EXPECT_TRUE(f.editor().undoButton->interactable());
}

} // namespace
