#pragma once
// Builds the usual widgets as small object trees, with the toolkit's
// defaults, for scene builders and tests:
//
//   engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(rt, "HUD", 10);
//   engine::Button& pause = engine::UiBuilder::CreateButton(
//       canvas.gameObject(), "PauseButton", engine::UiLayout::At({-70, -70}, {110, 110}, {1, 1}), "UI/ButtonPause");
//   pause.onClick.push_back([] { ... });
//
// Every function returns the main component; its object carries the
// RectTransform, and the parts sit in named children ("Text",
// "Placeholder", "Background", "Checkmark", "Label", "Viewport", "Content").
#include "engine/core/vec.h"
#include "engine/render/color.h"
#include "engine/render/text_style.h"
#include "engine/ui/input_field.h"

#include <string>

namespace engine
{

class Button;
class Canvas;
class GameObject;
class RectTransform;
class Runtime;
class ScrollView;
class Toggle;
class UiImage;
class UiText;

// Where a widget goes in its parent, in canvas units.
struct UiLayout
{
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100.0f, 100.0f};

    // `size` with its centre at `position` from an anchor point of the parent
    // ({0, 0} lower-left, {1, 1} upper-right).
    static UiLayout At(Vec2 position, Vec2 size, Vec2 anchor = {0.5f, 0.5f});
    // The parent's whole rectangle, less a margin on every side.
    static UiLayout Fill(float margin = 0.0f);
    void ApplyTo(RectTransform& rect) const;
};

class UiBuilder
{
  public:
    // A canvas at the scene root (and the run's event system).
    static Canvas& CreateCanvas(Runtime& runtime, std::string name, int sortOrder = 0);
    static RectTransform& CreateRect(GameObject& parent, std::string name, const UiLayout& layout);
    // No sprite: a plain rectangle of the colour.
    static UiImage& CreateImage(GameObject& parent, std::string name, const UiLayout& layout, std::string sprite = {},
                                Color color = Color::White());
    static UiText& CreateText(GameObject& parent, std::string name, const UiLayout& layout, std::string text,
                              float fontSize = 32.0f, Color color = Color::White(),
                              TextStyle::Align align = TextStyle::Align::CENTER);
    // A sprite button with an optional label across it.
    static Button& CreateButton(GameObject& parent, std::string name, const UiLayout& layout, std::string sprite,
                                std::string label = {}, float fontSize = 32.0f);
    // A box at the left that shows the check mark while on, and a label to its right.
    static Toggle& CreateToggle(GameObject& parent, std::string name, const UiLayout& layout, std::string boxSprite,
                                std::string checkSprite, std::string label = {}, float fontSize = 28.0f);
    static InputField& CreateInputField(GameObject& parent, std::string name, const UiLayout& layout,
                                        std::string sprite, std::string placeholder = {}, float fontSize = 28.0f,
                                        InputField::LineType lineType = InputField::LineType::SINGLE_LINE);
    // A viewport (clipped) over content of `contentSize`, anchored at the
    // viewport's top-left corner; the background catches drags on empty parts.
    static ScrollView& CreateScrollView(GameObject& parent, std::string name, const UiLayout& layout, Vec2 contentSize,
                                        bool horizontal, bool vertical, std::string backgroundSprite = {},
                                        Color backgroundColor = {0.0f, 0.0f, 0.0f, 0.0f});
};

} // namespace engine
