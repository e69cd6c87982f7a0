#pragma once
// Builders of the canvas overlays the scenes share: dialogs on a veil that
// pop open, title ribbons, round icon buttons and wide labelled buttons,
// in canvas units (1280 × 720).
#include "engine/core/vec.h"
#include "engine/render/color.h"

#include <functional>
#include <string>

namespace engine
{
class Button;
class GameObject;
class UiImage;
struct UiLayout;
class UiText;
} // namespace engine

namespace game
{
class Alert;
class Toast;
} // namespace game

namespace content
{

// Dark brown ink of texts on the cream panels.
inline const engine::Color PANEL_INK{0.36f, 0.2f, 0.08f, 1.0f};
// Gold of headlines and counters on dark backings.
inline const engine::Color GOLD_INK{1.0f, 0.85f, 0.3f, 1.0f};

struct DialogParts
{
    // The dialog's object: a full-screen veil that keeps presses from the game.
    engine::GameObject& root;
    // The panel in its middle, which pops open; content goes in here.
    engine::GameObject& panel;
    engine::UiText& title;
};

// A closed (inactive) dialog of `panelSize` under `canvas`, with a ribbon
// title on its top edge. The caller adds the dialog behaviour to `root`.
DialogParts MakeDialogPanel(engine::GameObject& canvas, const std::string& name, const std::string& title,
                            engine::Vec2 panelSize);
// A ribbon across the top edge of a panel `panelWidth` wide, with a bold title on it.
engine::UiText& MakeRibbonTitle(engine::GameObject& panel, const std::string& title, float panelWidth);
// A round icon button (the UI/Button* sprites).
engine::Button& MakeIconButton(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                               engine::Vec2 at, float size, std::function<void()> onClick,
                               engine::Vec2 anchor = {0.5f, 0.5f});
// A wide nine-sliced button with a bold label.
engine::Button& MakeWideButton(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                               const std::string& label, engine::Vec2 at, engine::Vec2 size,
                               std::function<void()> onClick);
// A picture that lets presses through to what lies behind it.
engine::UiImage& MakeDecoration(engine::GameObject& parent, const std::string& name, const engine::UiLayout& layout,
                                const std::string& sprite);
// A hidden one-line message pill near the bottom of `canvas` (or at `layout`), which hides itself a while
// after it is shown.
game::Toast& MakeToast(engine::GameObject& canvas);
game::Toast& MakeToast(engine::GameObject& canvas, const engine::UiLayout& layout, float fontSize);
// A closed confirmation alert: a title, the question (set when it opens) and
// two wide buttons; the cancel button runs `onCancel`, or just closes.
game::Alert& MakeAlert(engine::GameObject& canvas, const std::string& name, const std::string& title,
                       const std::string& confirm, const std::string& cancel,
                       std::function<void(game::Alert&)> onCancel = nullptr);
// A text in the panel's ink.
engine::UiText& MakePanelText(engine::GameObject& parent, const std::string& name, const std::string& text,
                              engine::Vec2 at, engine::Vec2 size, float fontSize);

} // namespace content
