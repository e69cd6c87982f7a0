/*
 * Breaks UTF-8 text into lines held as byte ranges, and converts between byte index and pixel x
 * for a caret. Build picks the font, then walks each paragraph adding up cached glyph advances;
 * the layout keeps its own copy of the text and pointers to the font and its glyph table for later
 * queries. Breaking and hit testing use advance sums, while line widths and caret positions use
 * SDL_ttf's size of the whole string where they can, so the two may differ by the kerning.
 */
#include "engine/ui/text_layout.h"

#include "engine/render/font_library.h"
#include "engine/ui/utf8.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace engine
{
namespace
{
// Lines longer than this are measured by their advances: exact measuring
// (with kerning) of a huge line would cost more than it shows.
constexpr size_t EXACT_MEASURE_BYTES = 2048;

float FallbackAdvance(int pixelSize)
{
    return std::round(static_cast<float>(pixelSize) * 0.55f);
}

// The advances of one font at one size, looked up once per glyph and kept
// for the life of the process (fonts stay open that long too).
struct GlyphTable
{
    std::array<float, 128> ascii;
    std::unordered_map<uint32_t, float> others;
    GlyphTable()
    {
        // A negative entry means not looked up yet, so a glyph whose real advance is zero is still
        // cached.
        ascii.fill(-1.0f);
    }
};

GlyphTable* TableFor(const void* font)
{
    if (!font)
    {
        return nullptr;
    }
    // An unordered_map does not move its elements when it grows, so the pointer a layout stores
    // stays valid as more fonts are added.
    static std::unordered_map<const void*, GlyphTable> tables;
    return &tables[font];
}

float Measured(const void* font, int pixelSize, uint32_t cp)
{
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    auto* ttf = static_cast<TTF_Font*>(const_cast<void*>(font));
    return TTF_GlyphMetrics32(ttf, cp, &minx, &maxx, &miny, &maxy, &advance) == 0 ? static_cast<float>(advance)
                                                                                  : FallbackAdvance(pixelSize);
}

float Advance(GlyphTable* table, const void* font, int pixelSize, uint32_t cp)
{
    // Without a font there is no table, and each character gets the same estimated width: 11
    // pixels at size 20.
    if (!table)
    {
        return FallbackAdvance(pixelSize);
    }
    if (cp < 128)
    {
        // Held by reference, so the measured value lands in the table and the next call returns it
        // directly.
        float& a = table->ascii[cp];
        if (a < 0.0f)
        {
            a = Measured(font, pixelSize, cp);
        }
        return a;
    }
    if (auto it = table->others.find(cp); it != table->others.end())
    {
        return it->second;
    }
    const float a = Measured(font, pixelSize, cp);
    table->others.emplace(cp, a);
    return a;
}
} // namespace

TextLayout TextLayout::Build(std::string_view text, bool bold, int pixelSize, float wrapWidth)
{
    TextLayout l;
    l.text_ = std::string(text);
    l.bold_ = bold;
    // Clamped before anything else uses it, as the font, the fallback advances and the line height
    // all depend on the same size.
    l.pixelSize_ = std::clamp(pixelSize, FontLibrary::MIN_SIZE, FontLibrary::MAX_SIZE);
    l.wrapWidth_ = wrapWidth > 0.0f ? wrapWidth : 0.0f;
    TTF_Font* font = FontLibrary::Get(bold, l.pixelSize_);
    l.font_ = font;
    l.glyphs_ = TableFor(font);
    GlyphTable* glyphs = static_cast<GlyphTable*>(l.glyphs_);
    l.lineHeight_ = font ? static_cast<float>(TTF_FontLineSkip(font)) : std::round(l.pixelSize_ * 1.17f);

    // Views the layout's own copy, which must be filled by now: AdvanceWidth reads it during the
    // wrapping below.
    const std::string_view t = l.text_;
    auto push = [&](size_t begin, size_t end, bool hard) {
        Line line;
        line.begin = begin;
        line.end = end;
        line.hardBreak = hard;
        l.lines_.push_back(line);
    };

    size_t start = 0;
    // Each pass lays out one paragraph, and the last is the one with no '\n' after it. Empty text
    // therefore gives one empty line, and "a\n" gives two, the second empty at offset 2.
    while (true)
    {
        size_t stop = t.find('\n', start);
        const size_t paragraphEnd = stop == std::string_view::npos ? t.size() : stop;
        if (l.wrapWidth_ <= 0.0f)
        {
            push(start, paragraphEnd, true);
        }
        else
        {
            size_t lineStart = start;
            size_t breakAt = std::string_view::npos; // after the last space of the line
            float x = 0.0f;
            size_t i = start;
            while (i < paragraphEnd)
            {
                size_t next = i;
                uint32_t cp = Utf8::Decode(t, i, next);
                // Whatever the decoder consumes, the walk does not step over the paragraph's end.
                next = std::min(next, paragraphEnd);
                float a = Advance(glyphs, font, l.pixelSize_, cp);
                if (cp == ' ')
                {
                    // Spaces hang past the edge; a line may break after them.
                    x += a;
                    breakAt = next;
                    i = next;
                    continue;
                }
                // Requiring a character already on the line means that a width narrower than one
                // glyph still puts one on each line instead of looping.
                if (x + a > l.wrapWidth_ && i > lineStart)
                {
                    // With a width of 50 and glyphs of 10, "aaa bbb" overflows at the second b
                    // (offset 5). The break goes after the space, giving "aaa " as 0 to 4; the new
                    // line starts at 4 with x = 10 for the b already walked.
                    if (breakAt != std::string_view::npos && breakAt > lineStart)
                    {
                        push(lineStart, breakAt, false);
                        lineStart = breakAt;
                        x = l.AdvanceWidth(lineStart, i);
                    }
                    else
                    {
                        push(lineStart, i, false);
                        lineStart = i;
                        x = 0.0f;
                    }
                    breakAt = std::string_view::npos;
                    if (x + a > l.wrapWidth_ && i > lineStart)
                    {
                        // The index stays where it is, but breakAt is now cleared, so the next
                        // pass breaks right before this character and the loop moves on.
                        continue; // the word carried over is itself too wide: break it again
                    }
                }
                x += a;
                i = next;
            }
            push(lineStart, paragraphEnd, true);
        }
        if (stop == std::string_view::npos)
        {
            break;
        }
        start = stop + 1;
    }
    return l;
}

float TextLayout::AdvanceWidth(size_t begin, size_t end) const
{
    const std::string_view t = text_;
    float w = 0.0f;
    for (size_t i = begin; i < end && i < t.size();)
    {
        size_t next = i;
        uint32_t cp = Utf8::Decode(t, i, next);
        w += Advance(static_cast<GlyphTable*>(glyphs_), font_, pixelSize_, cp);
        i = next;
    }
    return w;
}

float TextLayout::Measure(size_t begin, size_t end) const
{
    if (end <= begin)
    {
        return 0.0f;
    }
    // A missing font, a piece over the limit or a failed SDL_ttf call all end in the advance sum
    // below.
    if (font_ && end - begin <= EXACT_MEASURE_BYTES)
    {
        int w = 0, h = 0;
        std::string piece = text_.substr(begin, end - begin);
        if (TTF_SizeUTF8(static_cast<TTF_Font*>(const_cast<void*>(font_)), piece.c_str(), &w, &h) == 0)
        {
            return static_cast<float>(w);
        }
    }
    return AdvanceWidth(begin, end);
}

float TextLayout::LineWidth(size_t index) const
{
    if (index >= lines_.size())
    {
        return 0.0f;
    }
    // The cache is sized on the first query; -1 marks a line not yet measured. Comparing sizes is
    // enough because the lines stay as Build made them.
    if (widths_.size() != lines_.size())
    {
        widths_.assign(lines_.size(), -1.0f);
    }
    float& w = widths_[index];
    if (w < 0.0f)
    {
        const Line& line = lines_[index];
        size_t visibleEnd = line.end;
        // Only a wrapped line drops its trailing spaces; before a '\n' or the end of the text they
        // count towards the width.
        if (!line.hardBreak)
        {
            while (visibleEnd > line.begin && text_[visibleEnd - 1] == ' ')
            {
                --visibleEnd;
            }
        }
        w = Measure(line.begin, visibleEnd);
    }
    return w;
}

float TextLayout::width() const
{
    float w = 0.0f;
    for (size_t i = 0; i < lines_.size(); ++i)
    {
        w = std::max(w, LineWidth(i));
    }
    return w;
}

size_t TextLayout::LineOf(size_t index) const
{
    if (lines_.empty())
    {
        return 0;
    }
    // The last line that begins at or before the index.
    auto it = std::upper_bound(lines_.begin(), lines_.end(), index,
                               [](size_t value, const Line& line) { return value < line.begin; });
    if (it == lines_.begin())
    {
        return 0;
    }
    return static_cast<size_t>(it - lines_.begin()) - 1;
}

float TextLayout::XOf(size_t index) const
{
    if (lines_.empty())
    {
        return 0.0f;
    }
    const Line& line = lines_[LineOf(index)];
    index = std::clamp(index, line.begin, line.end);
    // The length of the whole line decides, not the distance to the caret. Otherwise a caret
    // moving along a long line would change measuring method midway and jump.
    if (line.end - line.begin > EXACT_MEASURE_BYTES)
    {
        return AdvanceWidth(line.begin, index);
    }
    return Measure(line.begin, index);
}

size_t TextLayout::IndexAt(size_t lineIndex, float x) const
{
    if (lines_.empty())
    {
        return 0;
    }
    const Line& line = lines_[std::min(lineIndex, lines_.size() - 1)];
    const std::string_view t = text_;
    // A soft-broken line's last position is the next line's first; stop before it.
    size_t last = line.end;
    if (!line.hardBreak && last > line.begin)
    {
        last = Utf8::Previous(t, last);
    }
    float acc = 0.0f;
    for (size_t i = line.begin; i < last;)
    {
        size_t next = i;
        uint32_t cp = Utf8::Decode(t, i, next);
        float a = Advance(static_cast<GlyphTable*>(glyphs_), font_, pixelSize_, cp);
        // The middle of a glyph is the dividing point: with glyphs 10 wide, x = 4 gives the caret
        // before the first and x = 5 the one after it.
        if (x < acc + a * 0.5f)
        {
            return i;
        }
        acc += a;
        i = next;
    }
    return last;
}

} // namespace engine
