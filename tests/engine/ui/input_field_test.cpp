// Input fields: the focus comes with a press on the field and goes with a
// press elsewhere; typing and the editing keys reach only the focused
// field; paste takes the clipboard's text (a whole level's JSON into a
// multi-line field), within the character limit.
#include "engine/platform/headless/headless_clipboard.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/utf8.h"
#include "tests/engine/ui/ui_fixture.h"

#include <string>
#include <vector>

namespace
{

using engine::InputField;
using engine::TextInputEvent;
using engine::UiBuilder;
using engine::UiLayout;
using Kind = engine::TextInputEvent::Kind;
using ui_testing::ScreenOf;
using ui_testing::UiFixture;

// A level record of about 50 KB, pretty-printed with Windows line ends.
std::string BigLevelText()
{
    std::string text =
        "{\r\n  \"backgroundId\": 1,\r\n  \"background\": \"Background/Level1/lv1\",\r\n  \"objects\": [";
    // Each record adds about 180 bytes, so the loop ends after roughly 275 of them, one to a line.
    // The size is tested before a record is added, so the text never falls short of 50,000 bytes.
    for (int i = 0; text.size() < 50000; ++i)
    {
        // The separator goes in front of a record, and the first gets no comma, so the list ends
        // without a trailing one.
        text += i == 0 ? "\r\n" : ",\r\n";
        text += "    {\"path\":\"Traps/Spike\",\"pos\":{\"x\":" + std::to_string(i) +
                ".5,\"y\":-2.0,\"z\":0.0},\"rot\":{\"x\":0.0,\"y\":180.0,\"z\":0.0},\"scale\":{\"x\":1.0,\"y\":1.0,"
                "\"z\":1.0},\"target\":{\"x\":0.0,\"y\":0.0,\"z\":0.0},\"movingMode\":0}";
    }
    return text + "\r\n  ]\r\n}";
}

// Gives the field's result for \r\n pairs only: a lone \r is deleted here, while a paste turns it
// into \n ("x\ry" becomes "x\ny" in a case below).
std::string WithoutCarriageReturns(std::string s)
{
    std::erase(s, '\r');
    return s;
}

class InputFieldTest : public UiFixture
{
  protected:
    InputFieldTest()
    {
        // Paste, cut and copy go through this instance, so a test can fill it beforehand and
        // inspect it afterwards.
        rt.services().Set<engine::Clipboard>(&clipboard);
        field = &UiBuilder::CreateInputField(root(), "Field", UiLayout::At({0, 100}, {600, 300}), "", "Paste here",
                                             24.0f, InputField::LineType::MULTI_LINE);
        // Both hooks sit on this field alone; what happens in a second field leaves changes and
        // ended untouched.
        field->onValueChanged.push_back([this](const std::string&) { ++changes; });
        field->onEndEdit.push_back([this](const std::string& t) { ended.push_back(t); });
        Frame();
    }
    // The tap lands on the field's centre, so it also places the caret. ASSERT_TRUE in a helper
    // returns from the helper only: after a failure here the calling test still runs on.
    void Focus()
    {
        Tap(ScreenOf({0, 100}), true);
        ASSERT_TRUE(field->isFocused());
    }
    // One frame per key, so the field can be checked after each one.
    void Key(Kind kind, bool shift = false, bool word = false)
    {
        input.PushTextKey(kind, shift, word);
        Frame();
    }
    void Type(const std::string& text)
    {
        input.PushText(text);
        Frame();
    }

    engine::HeadlessClipboard clipboard;
    InputField* field = nullptr;
    int changes = 0;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, AWholeLevelPastesIntoAMultiLineField)
{
    const std::string level = BigLevelText();
    ASSERT_GE(level.size(), 50000u);
    clipboard.SetText(level);
    Focus();
    Key(Kind::PASTE);
    EXPECT_EQ(field->text(), WithoutCarriageReturns(level)) << "line breaks kept, as \\n";
    // The paste counts as one change, not one per line or character.
    EXPECT_EQ(changes, 1);
    // Caret positions are byte offsets into the text, so the end is size() and not the number of
    // characters.
    EXPECT_EQ(field->caretPosition(), field->text().size());
    EXPECT_EQ(clipboard.reads(), 1);
    // The label shows it, scrolled down to the caret on the last line.
    engine::UiText& shown = *field->textComponent;
    EXPECT_EQ(shown.text, field->text());
    // The text has fewer than 300 line breaks, so more than 500 lines also proves that long
    // records wrap to the label's width.
    EXPECT_GT(shown.Layout().lines().size(), 500u);
    EXPECT_GT(shown.scroll.y, 0.0f);
    // CaretOffset does not take the scroll into account; subtracting it gives the caret's place
    // within the visible rectangle, where the whole caret line must fit.
    const float caretTop = shown.CaretOffset(field->caretPosition()).y - shown.scroll.y;
    EXPECT_GE(caretTop, 0.0f);
    EXPECT_LE(caretTop + shown.lineHeight(), shown.rectTransform()->height() + 0.01f);
    EXPECT_FALSE(field->placeholder->enabled()) << "the placeholder hides once there is text";
}

TEST_F(InputFieldTest, PasteFollowsTheFieldsRules)
{
    struct Case
    {
        const char* name;
        InputField::LineType lineType;
        // Zero means no limit.
        int limit;
        std::string before;
        bool selectAll;
        std::string clipboard;
        std::string after;
    };
    // In the character case the limit is 4 and "é" fills one place, so "ñüö" fits and "!" is
    // dropped. The result is 8 bytes long, so a limit counted in bytes would have stopped after
    // "éñ".
    const Case cases[] = {
        {"single line drops the breaks", InputField::LineType::SINGLE_LINE, 0, "", false, "{\"a\":1,\r\n\"b\":2}\n",
         "{\"a\":1,\"b\":2}"},
        {"over the selection", InputField::LineType::SINGLE_LINE, 0, "old text", true, "new", "new"},
        {"at the caret", InputField::LineType::MULTI_LINE, 0, "ab", false, "x\ry", "abx\ny"},
        {"cut to the limit", InputField::LineType::SINGLE_LINE, 5, "ab", false, "cdefgh", "abcde"},
        {"limit counts characters, not bytes", InputField::LineType::SINGLE_LINE, 4, "é", false, "ñüö!", "éñüö"},
        {"full already", InputField::LineType::SINGLE_LINE, 2, "ab", false, "c", "ab"},
        {"empty clipboard", InputField::LineType::MULTI_LINE, 0, "ab", false, "", "ab"},
    };
    for (const Case& c : cases)
    {
        // All cases share one field, so each sets the line type, limit and text anew; a limit left
        // from an earlier case would cut a later paste.
        field->lineType = c.lineType;
        field->characterLimit = c.limit;
        field->SetTextWithoutNotify(c.before);
        clipboard.SetText(c.clipboard);
        // The press must leave the caret behind these short texts, since the cases without a
        // selection expect the paste to be appended.
        Focus();
        // Selecting comes after the press, because a press places the caret anew.
        if (c.selectAll)
        {
            Key(Kind::SELECT_ALL);
        }
        Key(Kind::PASTE);
        EXPECT_EQ(field->text(), c.after) << c.name;
        EXPECT_EQ(field->caretPosition(), field->text().size()) << c.name;
    }
}

// Every step starts from the state the one before it left, so the order matters: CUT puts "worll"
// on the clipboard and the later PASTE brings it back. RIGHT with "h wor" selected goes to the
// selection's end at 5, not one step on from 0. UP from the end of "worll" stops at 2, the end of
// the shorter line above. END with word set runs to the end of the whole text.
TEST_F(InputFieldTest, EditingKeysWorkOnTheTextAndTheSelection)
{
    struct Step
    {
        TextInputEvent event;
        std::string text;
        size_t caret;
        std::string selected;
    };
    auto key = [](Kind k, bool shift = false, bool word = false) {
        TextInputEvent e;
        e.kind = k;
        e.shift = shift;
        e.word = word;
        return e;
    };
    // The kind is left at its default, which has to be TEXT for the loop below to push this as
    // typing.
    auto text = [](std::string t) {
        TextInputEvent e;
        e.text = std::move(t);
        return e;
    };
    // "é" is two bytes: the caret steps over it whole.
    const Step steps[] = {
        {text("héllo"), "héllo", 6, ""},
        {key(Kind::BACKSPACE), "héll", 5, ""},
        {key(Kind::LEFT), "héll", 4, ""},
        {key(Kind::LEFT), "héll", 3, ""},
        {key(Kind::LEFT), "héll", 1, ""},
        {key(Kind::DELETE_FORWARD), "hll", 1, ""},
        {text(" wor"), "h worll", 5, ""},
        {key(Kind::HOME, true), "h worll", 0, "h wor"},
        {key(Kind::RIGHT), "h worll", 5, ""},
        {key(Kind::END), "h worll", 7, ""},
        {key(Kind::LEFT, true, true), "h worll", 2, "worll"},
        {key(Kind::CUT), "h ", 2, ""},
        {key(Kind::ENTER), "h \n", 3, ""},
        {key(Kind::PASTE), "h \nworll", 8, ""},
        {key(Kind::UP), "h \nworll", 2, ""},
        {key(Kind::END, true, true), "h \nworll", 8, "\nworll"},
        {key(Kind::COPY), "h \nworll", 8, "\nworll"},
        {key(Kind::BACKSPACE), "h ", 2, ""},
        {key(Kind::SELECT_ALL), "h ", 2, "h "},
        {text("ok"), "ok", 2, ""},
    };
    Focus();
    for (const Step& s : steps)
    {
        // This shares a frame with the real step and comes first. If it replaced the selection
        // with nothing, COPY would lose the "\nworll" selected just before it.
        input.PushTextKey(Kind::TEXT); // no text: ignored
        if (s.event.kind == Kind::TEXT)
        {
            input.PushText(s.event.text);
        }
        else
        {
            input.PushTextKey(s.event.kind, s.event.shift, s.event.word);
        }
        Frame();
        const std::string what = "after " + std::to_string(static_cast<int>(s.event.kind)) + " " + s.event.text;
        EXPECT_EQ(field->text(), s.text) << what;
        EXPECT_EQ(field->caretPosition(), s.caret) << what;
        EXPECT_EQ(field->selectedText(), s.selected) << what;
    }
    // COPY replaced the "worll" that CUT had stored; the BACKSPACE over the selection stored
    // nothing.
    EXPECT_EQ(clipboard.text(), "\nworll");
}

TEST_F(InputFieldTest, TypingReachesOnlyTheFocusedField)
{
    // This box spans y -230 to -170 and the fixture's field -50 to 250, so a tap on one cannot hit
    // the other.
    InputField& other = UiBuilder::CreateInputField(root(), "Name", UiLayout::At({0, -200}, {400, 60}), "", "Name");
    Frame();
    // Typing without a focus is dropped, not saved up: the edit that follows ends with "abc"
    // alone.
    Type("lost"); // nothing focused
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(input.textInputWanted());

    Focus();
    EXPECT_TRUE(input.textInputWanted()) << "the platform passes typing on";
    Type("abc");
    // A single press ends the one edit and starts the other.
    Tap(ScreenOf({0, -200}), true); // the other field
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(other.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
    Type("level 7");
    Key(Kind::ENTER); // a single-line field ends the edit
    EXPECT_FALSE(other.isFocused());
    EXPECT_EQ(other.text(), "level 7");
    Type("more");
    EXPECT_EQ(other.text(), "level 7");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_FALSE(input.textInputWanted());
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEdit)
{
    Focus();
    Type("x");
    // The point is on the canvas but outside the field, which reaches from x -300 to 300 and down
    // to y -50.
    Tap(ScreenOf({500, -300})); // empty canvas, a finger this time
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"x"}));
    EXPECT_FALSE(field->textComponent->decoration.show) << "no caret without the focus";
}

TEST_F(InputFieldTest, APressPlacesTheCaretAndADragSelects)
{
    field->SetTextWithoutNotify("one two three");
    // The text's rectangle starts 20 in from the field's left edge (canvas x -300).
    const engine::UiText& label = *field->textComponent;
    const engine::RectF r = label.rectTransform()->screenRect();
    const float y = r.y + label.lineHeight() * 0.5f;
    // Turns a byte index into a screen x: in this text 4 lies before "two", 7 after it and 8 after
    // the space.
    auto xOf = [&](size_t index) { return r.x + label.CaretOffset(index).x; };
    MouseDown({xOf(4) + 1.0f, y}); // just right of the caret place before "two"
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(field->caretPosition(), 4u);
    // The press at 4 stays the fixed end while the moves carry the other end to 7 and then 8. One
    // pixel short of a caret place still picks that place, so bytes 4 to 8 are selected.
    MouseMove({xOf(7) - 1.0f, y});
    MouseMove({xOf(8) - 1.0f, y});
    MouseUp({xOf(8) - 1.0f, y});
    EXPECT_EQ(field->selectedText(), "two ");
}

TEST_F(InputFieldTest, ANonInteractableFieldTakesNoFocus)
{
    field->SetInteractable(false);
    // Focus() would not do here, since it asserts that the field gains the focus.
    Tap(ScreenOf({0, 100}), true);
    EXPECT_FALSE(field->isFocused());
    field->ActivateInputField();
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, SetTextFollowsTheRulesAndTellsOfTheChange)
{
    field->lineType = InputField::LineType::SINGLE_LINE;
    field->characterLimit = 3;
    // The break goes before the cut: "abcd" is trimmed to "abc". Cutting first would keep "a\nb"
    // and leave only "ab".
    field->SetText("a\nbcd");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(changes, 1);
    field->SetText("abc");
    EXPECT_EQ(changes, 1) << "no change, no report";
    // The silent setter skips the report but still brings the placeholder back.
    field->SetTextWithoutNotify("");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(field->placeholder->enabled());
}

} // namespace
