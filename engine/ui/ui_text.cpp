/*
 * Lays out a label's text in screen pixels, draws the part that shows, and converts between byte
 * offsets and positions for a caret. Drawing and hit testing both take their layout from LayoutAt,
 * which caches one, and add the same alignment and scroll offsets, so a press finds the glyph
 * drawn there. Draw paints the selection first, then the glyphs, then the caret on top. The
 * label's own sizes are canvas units: multiplying by the scale gives pixels, dividing turns
 * results back.
 */
#include "engine/ui/ui_text.h"

#include "engine/core/time.h"
#include "engine/render/font_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/utf8.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Lines longer than this draw only the part inside the clip.
constexpr size_t LONG_LINE_BYTES = 256;
constexpr long BLINK_FRAMES = 30;

RectF Intersect(const RectF& a, const RectF& b)
{
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
} // namespace

UiText::UiText()
{
    raycastTarget = false;
}

// Rebuilds only when the weight, pixel size, wrap width or text differs from the cached layout.
// There is a single cache entry, so a later call with other values changes what an earlier
// returned reference shows.
const TextLayout& UiText::LayoutAt(float scale, float rectWidthPixels) const
{
    // Font sizes become whole pixels: 28 units at scale 1.5 give 42. A negative size counts as
    // zero and is then raised to MIN_SIZE.
    const int px = std::clamp(static_cast<int>(std::lround(std::max(0.0f, fontSize * scale))), FontLibrary::MIN_SIZE,
                              FontLibrary::MAX_SIZE);
    // Zero stands for no wrapping, so a wrapped label in a rectangle without width gets 1 instead.
    // Rounding down keeps the cached layout while the width changes within the same whole pixel.
    const float wrapPx = wrap ? std::max(1.0f, std::floor(rectWidthPixels)) : 0.0f;
    const bool same = layoutValid_ && layout_.bold() == bold && layout_.pixelSize() == px &&
                      layout_.wrapWidth() == wrapPx && layout_.text() == text;
    if (!same)
    {
        layout_ = TextLayout::Build(text, bold, px, wrapPx);
        layoutValid_ = true;
    }
    return layout_;
}

float UiText::scaleOnScreen() const
{
    if (RectTransform* rt = rectTransform())
    {
        return rt->screenScale();
    }
    return Screen::viewport().scale();
}

const TextLayout& UiText::Layout() const
{
    const float scale = scaleOnScreen();
    RectTransform* rt = rectTransform();
    return LayoutAt(scale, rt ? rt->width() * scale : 0.0f);
}

float UiText::LineLeft(const TextLayout& layout, size_t line, float rectWidth) const
{
    switch (alignment)
    {
    case TextStyle::Align::CENTER:
        // Negative when the line is wider than the rectangle: a 140-pixel line in 100 pixels
        // starts at -20 and sticks out equally on both sides.
        return (rectWidth - layout.LineWidth(line)) * 0.5f;
    case TextStyle::Align::RIGHT:
        return rectWidth - layout.LineWidth(line);
    case TextStyle::Align::LEFT:
        break;
    }
    return 0.0f;
}

float UiText::BlockTop(const TextLayout& layout, float rectHeight) const
{
    switch (verticalAlignment)
    {
    case TextStyle::VerticalAlign::MIDDLE:
        return (rectHeight - layout.height()) * 0.5f;
    case TextStyle::VerticalAlign::BOTTOM:
        return rectHeight - layout.height();
    case TextStyle::VerticalAlign::TOP:
        break;
    }
    return 0.0f;
}

size_t UiText::IndexAtScreenPoint(Vec2 screen) const
{
    RectTransform* rt = rectTransform();
    if (!rt)
    {
        return 0;
    }
    const RectF r = rt->screenRect();
    const float s = scaleOnScreen();
    const TextLayout& layout = LayoutAt(s, r.width);
    if (layout.lines().empty() || layout.lineHeight() <= 0.0f)
    {
        return 0;
    }
    const float top = r.y + BlockTop(layout, r.height) - scroll.y * s;
    const float row = std::floor((screen.y - top) / layout.lineHeight());
    // A point above the text picks the first line and one below it the last: with three 40-pixel
    // lines starting at y 10, y 100 gives row 2, while y 300 gives row 7, held to 2.
    const size_t line = static_cast<size_t>(std::clamp(row, 0.0f, static_cast<float>(layout.lines().size() - 1)));
    const float left = r.x + LineLeft(layout, line, r.width) - scroll.x * s;
    return layout.IndexAt(line, screen.x - left);
}

Vec2 UiText::CaretOffset(size_t index) const
{
    RectTransform* rt = rectTransform();
    const float s = scaleOnScreen();
    if (!rt || s <= 0.0f)
    {
        return {};
    }
    const UiRect r = rt->rect();
    const TextLayout& layout = LayoutAt(s, r.width * s);
    if (layout.lines().empty())
    {
        return {};
    }
    const size_t line = layout.LineOf(index);
    // Computed in pixels, the layout's unit, and divided by the scale only on return.
    const float x = LineLeft(layout, line, r.width * s) + layout.XOf(index);
    const float y = BlockTop(layout, r.height * s) + static_cast<float>(line) * layout.lineHeight();
    return {x / s, y / s};
}

float UiText::lineHeight() const
{
    const float s = scaleOnScreen();
    return s > 0.0f ? Layout().lineHeight() / s : 0.0f;
}

Vec2 UiText::preferredSize() const
{
    const float s = scaleOnScreen();
    if (s <= 0.0f)
    {
        return {};
    }
    const TextLayout& layout = Layout();
    return {layout.width() / s, layout.height() / s};
}

void UiText::Draw(const CanvasDrawContext& context)
{
    const RectF& r = context.rect;
    if (r.width <= 0.0f || r.height <= 0.0f || context.scale <= 0.0f)
    {
        return;
    }
    const bool decorated = decoration.show;
    if (text.empty() && !decorated)
    {
        return;
    }
    RectF area = context.clip;
    if (clip)
    {
        area = Intersect(context.clip, r);
        context.renderer.SetClip(area);
    }
    if (area.width <= 0.0f || area.height <= 0.0f)
    {
        return;
    }
    const float s = context.scale;
    const TextLayout& layout = LayoutAt(s, r.width);
    const float lh = layout.lineHeight();
    const auto& lines = layout.lines();
    if (lines.empty() || lh <= 0.0f)
    {
        return;
    }
    const float top = r.y + BlockTop(layout, r.height) - scroll.y * s;
    // Only the rows inside the area.
    const float firstRow = std::floor((area.y - top) / lh);
    const float lastRow = std::floor((area.y + area.height - top) / lh);
    // The range is half-open, and rows that show only in part are included. With 40-pixel rows,
    // top at -100 and an area from 0 to 80, the rows run from floor(100 / 40) = 2 to floor(180 /
    // 40) = 4, so first is 2 and last is 5.
    const size_t first = static_cast<size_t>(std::clamp(firstRow, 0.0f, static_cast<float>(lines.size())));
    const size_t last = static_cast<size_t>(std::clamp(lastRow + 1.0f, 0.0f, static_cast<float>(lines.size())));
    auto lineLeft = [&](size_t i) { return r.x + LineLeft(layout, i, r.width) - scroll.x * s; };

    if (decorated && decoration.selectionEnd > decoration.selectionBegin)
    {
        Color sc = decoration.selectionColor;
        sc.a *= context.alpha;
        const float newlineWidth = std::round(layout.pixelSize() * 0.3f);
        for (size_t i = first; i < last; ++i)
        {
            const TextLayout::Line& line = lines[i];
            const size_t a = std::max(line.begin, decoration.selectionBegin);
            const size_t b = std::min(line.end, decoration.selectionEnd);
            // A selected line break has no glyph, so it shows as a short bar after the line's end.
            // This also makes an empty line inside a selection visible: there a equals b, and the
            // bar is all that is drawn. The last line has no break to show.
            const bool takesBreak = line.hardBreak && decoration.selectionEnd > line.end && i + 1 < lines.size();
            if (a > b || (a == b && !takesBreak))
            {
                continue;
            }
            float x0 = layout.XOf(a), x1 = layout.XOf(b) + (takesBreak ? newlineWidth : 0.0f);
            const float left = lineLeft(i);
            context.renderer.FillRect({left + x0, top + static_cast<float>(i) * lh, x1 - x0, lh}, sc);
        }
    }

    Color c = drawColor();
    c.a *= context.alpha;
    TextStyle style;
    style.size = static_cast<float>(layout.pixelSize());
    style.color = c;
    style.bold = bold;
    const std::string_view all = layout.text();
    for (size_t i = first; i < last && c.a > 0.0f; ++i)
    {
        const TextLayout::Line& line = lines[i];
        if (line.end <= line.begin)
        {
            continue;
        }
        const float left = lineLeft(i);
        const float y = top + static_cast<float>(i) * lh;
        size_t begin = line.begin, end = line.end;
        float x = left;
        if (end - begin > LONG_LINE_BYTES)
        {
            // Only the glyphs that reach into the area, with a glyph of margin on each side.
            float acc = 0.0f;
            size_t at = begin;
            // The line's end serves as the mark for no visible glyph found yet. If none is found,
            // begin stays there and nothing is drawn. Otherwise x keeps the advance of the skipped
            // glyphs, so the shortened piece lands where it would in the whole line.
            begin = end;
            for (; at < line.end; at = Utf8::Next(all, at))
            {
                const float a = layout.AdvanceWidth(at, Utf8::Next(all, at));
                if (begin == line.end && left + acc + a >= area.x - a)
                {
                    begin = at;
                    x = left + acc;
                }
                // The glyph at this position starts more than its own width beyond the right edge,
                // so it and the rest of the line are left out.
                if (left + acc > area.x + area.width + a)
                {
                    break;
                }
                acc += a;
            }
            end = at;
        }
        if (end > begin)
        {
            context.renderer.DrawText(all.substr(begin, end - begin), style, {x, y, 0.0f, 0.0f});
        }
    }

    if (decorated)
    {
        const long phase = (Time::frameCount() - decoration.blinkStart) / BLINK_FRAMES;
        // Even phases show the caret: frames 0 to 29 after blinkStart are phase 0, frames 30 to 59
        // phase 1. Resetting blinkStart to the current frame makes the caret visible at once.
        if (phase % 2 == 0)
        {
            // The offset is set from outside and may lie past the end once the text gets shorter.
            const size_t caret = std::min(decoration.caret, all.size());
            const size_t i = layout.LineOf(caret);
            Color cc = decoration.caretColor;
            cc.a *= context.alpha;
            const float w = std::max(1.0f, std::round(2.0f * s));
            context.renderer.FillRect({lineLeft(i) + layout.XOf(caret), top + static_cast<float>(i) * lh, w, lh}, cc);
        }
    }
}

} // namespace engine
