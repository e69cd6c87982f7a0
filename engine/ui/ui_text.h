#pragma once
// A text label in a widget's rectangle: size in canvas units, colour,
// weight, alignment, wrapping at the rectangle's width. Only the lines that
// fall inside the clip are drawn, so a label (or an input field) can hold a
// whole level's text. An input field also has it draw a selection and a
// blinking caret, and scrolls it.
//
// Labels let the pointer through unless raycastTarget is set.
#include "engine/core/vec.h"
#include "engine/render/color.h"
#include "engine/render/text_style.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

#include <string>

namespace engine
{

class UiText : public Graphic
{
  public:
    // What an input field asks the label to draw over the text.
    struct Decoration
    {
        bool show = false;
        size_t caret = 0; // byte offsets into the text
        size_t selectionBegin = 0;
        size_t selectionEnd = 0;
        Color caretColor{0.1f, 0.1f, 0.1f, 1.0f};
        Color selectionColor{0.55f, 0.75f, 1.0f, 0.6f};
        // The caret blinks from this frame on (shown for half a second, hidden for half).
        long blinkStart = 0;
    };

    std::string text;
    // Canvas units (the em height at the reference resolution).
    float fontSize = 32.0f;
    bool bold = false;
    TextStyle::Align alignment = TextStyle::Align::LEFT;
    TextStyle::VerticalAlign verticalAlignment = TextStyle::VerticalAlign::TOP;
    // Break lines at the rectangle's width (lines always break at '\n').
    bool wrap = true;
    // Hide what lies outside the rectangle.
    bool clip = false;
    // Canvas units the text is moved by: x to the left, y upwards (to show later lines).
    Vec2 scroll;
    Decoration decoration;

    UiText();

    // The layout at a scale (screen pixels per canvas unit), kept until the
    // text, the style or the width changes.
    const TextLayout& LayoutAt(float scale, float rectWidthPixels) const;
    // The layout as the widget lies on the current screen.
    const TextLayout& Layout() const;
    // Screen pixels per canvas unit where the widget lies on the current screen.
    float scaleOnScreen() const;

    // The caret index nearest to a screen point.
    size_t IndexAtScreenPoint(Vec2 screen) const;
    // Where the caret at `index` stands, in canvas units from the rectangle's
    // top-left corner with no scroll (x right, y down to the line's top),
    // and the line's height in canvas units.
    Vec2 CaretOffset(size_t index) const;
    float lineHeight() const;
    // Width and height of the laid-out text in canvas units.
    Vec2 preferredSize() const;

    void Draw(const CanvasDrawContext& context) override;

  private:
    // Pixels from the rectangle's left edge to a line's start, and from its top to the first line.
    float LineLeft(const TextLayout& layout, size_t line, float rectWidth) const;
    float BlockTop(const TextLayout& layout, float rectHeight) const;

    mutable TextLayout layout_;
    mutable bool layoutValid_ = false;
};

} // namespace engine
