#pragma once
// A text label in the world (a sign, a floating score), drawn by the render
// system with the sprites, in the same sorting order. The text is anchored
// at its object's position; it scales with the object and the view.
#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/text_style.h"

#include <string>

namespace engine
{

class TextRenderer : public Component
{
  public:
    std::string text;
    // Font size in pixels at the 1280 × 720 reference (100 px per world unit).
    float fontSize = 32.0f;
    Color color = Color::White();
    bool bold = false;
    // Which point of the text block sits on the object's position.
    TextStyle::Align align = TextStyle::Align::CENTER;
    TextStyle::VerticalAlign verticalAlign = TextStyle::VerticalAlign::MIDDLE;
    // Line width in world units before words wrap (0: lines break only at '\n').
    float wrapWidth = 0.0f;
    // Higher orders draw on top; equal orders draw in creation order.
    int sortingOrder = 0;
};

} // namespace engine
