// Line breaking and caret places of the text widgets, and stepping through
// UTF-8 (bad bytes included) by code point.
#include "engine/render/font_library.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using engine::TextLayout;
using engine::Utf8;

// Cuts the text at each line's byte range, with `end` exclusive. A space at a soft break stays on
// the line before it, as in "mm mm ", while a newline belongs to no line.
std::vector<std::string> LinesOf(const TextLayout& l)
{
    std::vector<std::string> out;
    for (const TextLayout::Line& line : l.lines())
    {
        out.push_back(l.text().substr(line.begin, line.end - line.begin));
    }
    return out;
}

TEST(TextLayoutTest, LinesBreakAtNewlinesAndBeforeWordsThatWouldCrossTheWidth)
{
    // Box widths are multiples of a measured "m", so the cases do not depend on the font's
    // metrics. A measure of 0 would turn every box into width 0, which means no wrapping, hence
    // the assertion.
    const float em = engine::FontLibrary::Measure("m", false, 20).x;
    ASSERT_GT(em, 0.0f);
    struct Case
    {
        const char* name;
        std::string text;
        float width; // in widths of "m"
        std::vector<std::string> lines;
    };
    // With 5.5 the third "mm" would bring the line to six "m" plus spaces, so it moves down whole.
    // With 3.5 a run of eight "m" fits no line and is cut into 3, 3 and 2.
    const Case cases[] = {
        {"no wrap", "mm mm mm\nm", 0.0f, {"mm mm mm", "m"}},
        {"words", "mm mm mm", 5.5f, {"mm mm ", "mm"}},
        {"empty lines kept", "a\n\nb\n", 0.0f, {"a", "", "b", ""}},
        {"a word wider than the box breaks between characters", "mmmmmmmm", 3.5f, {"mmm", "mmm", "mm"}},
        {"a long word after a short one", "m mmmmmm", 3.5f, {"m ", "mmm", "mmm"}},
    };
    for (const Case& c : cases)
    {
        TextLayout l = TextLayout::Build(c.text, false, 20, c.width * em);
        EXPECT_EQ(LinesOf(l), c.lines) << c.name;
        // Width 0 sets no bound, so those cases skip this loop; the others get half a unit of
        // slack for rounding.
        for (size_t i = 0; i < l.lines().size() && c.width > 0.0f; ++i)
        {
            EXPECT_LE(l.LineWidth(i), c.width * em + 0.5f) << c.name;
        }
    }
}

TEST(TextLayoutTest, TheCaretStandsOnTheRightLine)
{
    const float em = engine::FontLibrary::Measure("m", false, 20).x;
    // "mm mm " / "mm" (soft break), then "\n", then "x".
    TextLayout l = TextLayout::Build("mm mm mm\nx", false, 20, 5.5f * em);
    ASSERT_EQ(l.lines().size(), 3u);
    EXPECT_EQ(l.LineOf(0), 0u);
    EXPECT_EQ(l.LineOf(6), 1u) << "at a soft break: the start of the next line";
    EXPECT_EQ(l.LineOf(8), 1u) << "before the newline: the end of its line";
    EXPECT_EQ(l.LineOf(9), 2u);
    EXPECT_FLOAT_EQ(l.XOf(6), 0.0f);
    EXPECT_FLOAT_EQ(l.XOf(9), 0.0f);
    EXPECT_NEAR(l.XOf(8), l.LineWidth(1), 0.5f);
    // Caret places back from positions on a line.
    EXPECT_EQ(l.IndexAt(1, -10.0f), 6u);
    EXPECT_EQ(l.IndexAt(1, l.XOf(7) + 1.0f), 7u);
    EXPECT_EQ(l.IndexAt(1, 1000.0f), 8u);
    EXPECT_EQ(l.IndexAt(0, 1000.0f), 5u) << "a soft-broken line ends before its break";
}

TEST(TextLayoutTest, ABigTextWithoutSpacesLaysOutIntoManyLines)
{
    std::string text;
    while (text.size() < 50000)
    {
        text += "{\"path\":\"Traps/Spike\",\"pos\":{\"x\":1.5,\"y\":-2.0,\"z\":0.0}},";
    }
    TextLayout l = TextLayout::Build(text, false, 24, 560.0f);
    EXPECT_GT(l.lines().size(), 500u);
    // Holds the end of the previous line. The text has no newline, which would leave a gap of one
    // byte, so each line must begin exactly there.
    size_t covered = 0;
    for (const TextLayout::Line& line : l.lines())
    {
        EXPECT_EQ(line.begin, covered) << "lines follow each other without a gap";
        covered = line.end;
    }
    EXPECT_EQ(covered, text.size());
}

TEST(Utf8Test, StepsByCodePoint)
{
    const std::string s = "aé€😀b"; // 1, 2, 3, 4 and 1 bytes
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); i = Utf8::Next(s, i))
    {
        starts.push_back(i);
    }
    EXPECT_EQ(starts, (std::vector<size_t>{0, 1, 3, 6, 10}));
    std::vector<size_t> back;
    // `Previous` runs before the push because the size lies past the last code point; the loop
    // ends once offset 0 is recorded.
    for (size_t i = s.size(); i > 0;)
    {
        i = Utf8::Previous(s, i);
        back.push_back(i);
    }
    EXPECT_EQ(back, (std::vector<size_t>{10, 6, 3, 1, 0}));
    EXPECT_EQ(Utf8::Count(s), 5u);
    // The count is in code points, not bytes: these three take 1 + 2 + 3 = 6 bytes.
    EXPECT_EQ(Utf8::Prefix(s, 3), "aé€");
    // An offset inside a code point moves back to its first byte: 8 lies in the emoji at 6 to 9,
    // and 2 lies in "é" at 1 to 2.
    EXPECT_EQ(Utf8::Align(s, 8), 6u);
    EXPECT_EQ(Utf8::Align(s, 2), 1u);
    size_t next = 0;
    EXPECT_EQ(Utf8::Decode(s, 6, next), 0x1F600u);
    EXPECT_EQ(next, 10u);
}

TEST(Utf8Test, BadBytesAreOneCodePointEach)
{
    const std::string cases[] = {"\xff", "a\x80", "\xe2\x82", "\xc3"};
    for (const std::string& s : cases)
    {
        size_t steps = 0;
        for (size_t i = 0; i < s.size(); i = Utf8::Next(s, i))
        {
            ++steps;
            // A step that did not advance would loop forever; each step must use at least one
            // byte, so more steps than bytes ends the test.
            ASSERT_LE(steps, s.size());
        }
        EXPECT_EQ(steps, Utf8::Count(s));
        EXPECT_GE(steps, 1u);
        for (size_t i = s.size(); i > 0;)
        {
            const size_t p = Utf8::Previous(s, i);
            ASSERT_LT(p, i);
            i = p;
        }
    }
    size_t next = 0;
    // The cut-off sequence gives the replacement character and uses one byte, so the 0x82 after it
    // is a bad code point of its own.
    EXPECT_EQ(Utf8::Decode("\xe2\x82", 0, next), 0xFFFDu);
    EXPECT_EQ(next, 1u);
}

} // namespace
