#pragma once
// How a text is drawn: size, colour, weight, alignment in its box, wrapping.
#include "engine/render/color.h"

namespace engine
{

struct TextStyle
{
    enum class Align
    {
        LEFT,
        CENTER,
        RIGHT
    };
    enum class VerticalAlign
    {
        TOP,
        MIDDLE,
        BOTTOM
    };

    // Font size in output pixels (the em height).
    float size = 32.0f;
    Color color = Color::White();
    bool bold = false;
    Align align = Align::LEFT;
    VerticalAlign verticalAlign = VerticalAlign::TOP;
    // Break lines at the box's width (lines always break at '\n').
    bool wrap = false;
};

} // namespace engine
