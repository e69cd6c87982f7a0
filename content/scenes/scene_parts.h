#pragma once
// Builders the scenes share for their overlay: a camera, a full-screen
// background, texts, buttons and panels placed in the camera's view
// (12.8 × 7.2 world units, centred on the origin).
#include "engine/core/vec.h"
#include "engine/render/color.h"

#include <functional>
#include <string>

namespace engine
{
class GameObject;
class Runtime;
class SpriteRenderer;
class TextRenderer;
class UiElement;
} // namespace engine

namespace content
{

inline constexpr int UI_ORDER = 100;

engine::GameObject& MakeCamera(engine::Runtime& rt);
engine::SpriteRenderer& MakeBackground(engine::Runtime& rt, const std::string& sprite);
engine::TextRenderer& MakeText(engine::Runtime& rt, engine::GameObject* parent, const std::string& name,
                               const std::string& text, engine::Vec2 at, float size,
                               engine::Color color = engine::Color::White(), int order = UI_ORDER + 2);
engine::UiElement& MakeButton(engine::Runtime& rt, engine::GameObject* parent, const std::string& name,
                              const std::string& sprite, engine::Vec2 at, float scale, std::function<void()> onClick,
                              int order = UI_ORDER + 1);
// A panel that blocks presses behind it, with a title; closed (inactive) when built.
engine::GameObject& MakePanel(engine::Runtime& rt, const std::string& name, const std::string& title,
                              engine::Vec2 size);

} // namespace content
