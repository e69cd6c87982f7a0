#pragma once
// The lines a text breaks into at one font pixel size, and where each byte
// of it lands: what a text widget draws and what an input field moves its
// caret over. Lines break at '\n' and, with a wrap width, before a word
// that would cross it; a word wider than the whole width breaks between
// characters (a level's JSON text has no spaces at all).
//
// Built in one pass over the text with cached glyph advances, so a text of
// tens of kilobytes lays out within a frame; lines are measured exactly
// (kerning included) only when they are drawn or a caret stands on them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class TextLayout
{
  public:
    struct Line
    {
        size_t begin = 0; // byte offsets into the text
        size_t end = 0;   // excludes the '\n' of a hard break
        bool hardBreak = true;
    };

    // wrapWidth in pixels; 0 or less: lines break only at '\n'.
    static TextLayout Build(std::string_view text, bool bold, int pixelSize, float wrapWidth);

    const std::string& text() const
    {
        return text_;
    }
    const std::vector<Line>& lines() const
    {
        return lines_;
    }
    int pixelSize() const
    {
        return pixelSize_;
    }
    bool bold() const
    {
        return bold_;
    }
    float wrapWidth() const
    {
        return wrapWidth_;
    }
    float lineHeight() const
    {
        return lineHeight_;
    }
    // Pixels of a line as drawn, trailing spaces of a wrapped line left out
    // (measured when first asked for: only the lines shown need it).
    float LineWidth(size_t line) const;
    // The widest line.
    float width() const;
    float height() const
    {
        return lineHeight_ * static_cast<float>(lines_.size());
    }

    // The line a caret at byte `index` stands on. At a soft break the caret
    // goes to the start of the next line; at a '\n' it stays at the end of its line.
    size_t LineOf(size_t index) const;
    // Pixels from its line's start to the caret at `index`.
    float XOf(size_t index) const;
    // The caret index on `line` nearest to `x` pixels from the line's start.
    size_t IndexAt(size_t line, float x) const;
    // Pixels of the glyph advances from `begin` to `end` on one line (fast, kerning left out).
    float AdvanceWidth(size_t begin, size_t end) const;

  private:
    float Measure(size_t begin, size_t end) const;

    std::string text_;
    std::vector<Line> lines_;
    int pixelSize_ = 0;
    bool bold_ = false;
    float wrapWidth_ = 0;
    float lineHeight_ = 0;
    const void* font_ = nullptr;
    void* glyphs_ = nullptr;
    mutable std::vector<float> widths_;
};

} // namespace engine
