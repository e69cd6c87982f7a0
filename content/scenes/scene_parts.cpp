#include "content/scenes/scene_parts.h"

#include "content/layers.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_element.h"

namespace content
{
namespace
{
constexpr float PANEL_SPRITE_UNITS = 1.6f;  // UI/Panel is 320 px at 200 px a unit
constexpr float BUTTON_SPRITE_UNITS = 1.2f; // the round buttons are 240 px
} // namespace

engine::GameObject& MakeCamera(engine::Runtime& rt)
{
    engine::GameObject& cam = rt.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    cam.AddComponent<engine::Camera>();
    engine::EventSystem::Ensure();
    return cam;
}

engine::SpriteRenderer& MakeBackground(engine::Runtime& rt, const std::string& sprite)
{
    engine::GameObject& bg = rt.CreateObject("Background");
    auto& r = bg.AddComponent<engine::SpriteRenderer>();
    r.sprite = sprite;
    r.sortingOrder = -100;
    return r;
}

engine::TextRenderer& MakeText(engine::Runtime& rt, engine::GameObject* parent, const std::string& name,
                               const std::string& text, engine::Vec2 at, float size, engine::Color color, int order)
{
    engine::GameObject& o = rt.CreateObject(name, parent);
    o.SetLayer(LAYER_UI);
    o.transform().SetLocalPosition({at.x, at.y, 0.0f});
    auto& t = o.AddComponent<engine::TextRenderer>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.bold = true;
    t.sortingOrder = order;
    return t;
}

engine::UiElement& MakeButton(engine::Runtime& rt, engine::GameObject* parent, const std::string& name,
                              const std::string& sprite, engine::Vec2 at, float scale, std::function<void()> onClick,
                              int order)
{
    engine::GameObject& o = rt.CreateObject(name, parent);
    o.SetLayer(LAYER_UI);
    o.transform().SetLocalPosition({at.x, at.y, 0.0f});
    o.transform().SetLocalScale({scale, scale, 1.0f});
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = sprite;
    r.sortingOrder = order;
    auto& e = o.AddComponent<engine::UiElement>();
    e.size = {BUTTON_SPRITE_UNITS, BUTTON_SPRITE_UNITS};
    if (onClick)
    {
        e.onClick.push_back(std::move(onClick));
    }
    return e;
}

engine::GameObject& MakePanel(engine::Runtime& rt, const std::string& name, const std::string& title,
                              engine::Vec2 size)
{
    engine::GameObject& root = rt.CreateObject(name);
    root.SetLayer(LAYER_UI);
    // A dim veil over the level, which also keeps presses from the game.
    engine::GameObject& veil = rt.CreateObject("Veil", &root);
    veil.transform().SetLocalScale({12.8f / PANEL_SPRITE_UNITS, 7.2f / PANEL_SPRITE_UNITS, 1.0f});
    auto& veilSprite = veil.AddComponent<engine::SpriteRenderer>();
    veilSprite.sprite = "UI/PanelDark";
    veilSprite.color = {1.0f, 1.0f, 1.0f, 0.55f};
    veilSprite.sortingOrder = UI_ORDER + 10;
    veil.AddComponent<engine::UiElement>().size = {PANEL_SPRITE_UNITS, PANEL_SPRITE_UNITS};

    engine::GameObject& panel = rt.CreateObject("Panel", &root);
    panel.transform().SetLocalScale({size.x / PANEL_SPRITE_UNITS, size.y / PANEL_SPRITE_UNITS, 1.0f});
    auto& panelSprite = panel.AddComponent<engine::SpriteRenderer>();
    panelSprite.sprite = "UI/Panel";
    panelSprite.sortingOrder = UI_ORDER + 11;
    MakeText(rt, &root, "Title", title, {0.0f, size.y * 0.5f - 0.55f}, 44.0f, {0.35f, 0.2f, 0.08f, 1.0f},
             UI_ORDER + 13);
    root.SetActive(false);
    return root;
}

} // namespace content
