/*
 * Assembles dialogs, alerts, toasts and buttons out of UiBuilder's images and texts, then attaches
 * the game components that run them and points those at the parts they drive. MakeAlert builds on
 * MakeDialogPanel, which calls MakeRibbonTitle for the headline. Dialogs and toasts are returned
 * inactive, so showing them is left to later code. The objects hang under the parent passed in,
 * and callers get references into that tree, which hold only while it exists.
 */
#include "content/scenes/ui_parts.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ui/dialog_animation.h"
#include "game/ui/alert.h"
#include "game/ui/toast.h"
#include "game/ui/toast_timer.h"

#include <algorithm>

namespace content
{

using engine::UiBuilder;
using engine::UiLayout;

DialogParts MakeDialogPanel(engine::GameObject& canvas, const std::string& name, const std::string& title,
                            engine::Vec2 panelSize)
{
    // Everything else in the dialog hangs under this image, so switching root on or off shows or
    // hides the whole dialog.
    engine::UiImage& veil = UiBuilder::CreateImage(canvas, name, UiLayout::Fill(), {}, {0.03f, 0.02f, 0.08f, 0.6f});
    engine::GameObject& root = veil.gameObject();
    auto& fade = root.AddComponent<engine::CanvasGroup>();

    engine::UiImage& panel = UiBuilder::CreateImage(root, "Panel", UiLayout::At({0.0f, 0.0f}, panelSize), "UI/Panel");
    engine::UiText& text = MakeRibbonTitle(panel.gameObject(), title, panelSize.x);

    auto& pop = root.AddComponent<game::DialogAnimation>();
    pop.panel = &panel.gameObject();
    pop.fade = &fade;
    root.SetActive(false);
    return {root, panel.gameObject(), text};
}

engine::UiText& MakeRibbonTitle(engine::GameObject& panel, const std::string& title, float panelWidth)
{
    // 86% of the panel's width but at least 420: the 1000-wide shop gets 860, the 620-wide alert
    // 533.2, and panels narrower than about 488 get the minimum. The anchor {0.5, 1.0} ties the
    // ribbon to the middle of the panel's top edge.
    engine::UiImage& ribbon = UiBuilder::CreateImage(
        panel, "Ribbon", UiLayout::At({0.0f, 0.0f}, {std::max(420.0f, panelWidth * 0.86f), 100.0f}, {0.5f, 1.0f}),
        "UI/Ribbon");
    ribbon.raycastTarget = false;
    engine::UiText& text = UiBuilder::CreateText(ribbon.gameObject(), "Title", UiLayout::Fill(14.0f), title, 40.0f);
    text.bold = true;
    text.rectTransform()->anchoredPosition = {0.0f, 6.0f};
    return text;
}

engine::Button& MakeIconButton(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                               engine::Vec2 at, float size, std::function<void()> onClick, engine::Vec2 anchor)
{
    engine::Button& b = UiBuilder::CreateButton(parent, name, UiLayout::At(at, {size, size}, anchor), sprite);
    // Calling an empty std::function throws, so nullptr adds no action; the shop's close button is
    // made that way and gets its actions afterwards.
    if (onClick)
    {
        b.onClick.push_back(std::move(onClick));
    }
    return b;
}

engine::Button& MakeWideButton(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                               const std::string& label, engine::Vec2 at, engine::Vec2 size,
                               std::function<void()> onClick)
{
    engine::Button& b = UiBuilder::CreateButton(parent, name, UiLayout::At(at, size), sprite, label, 34.0f);
    if (onClick)
    {
        b.onClick.push_back(std::move(onClick));
    }
    return b;
}

engine::UiImage& MakeDecoration(engine::GameObject& parent, const std::string& name, const engine::UiLayout& layout,
                                const std::string& sprite)
{
    engine::UiImage& image = UiBuilder::CreateImage(parent, name, layout, sprite);
    // The shop puts decorations on top of its tab buttons, where a picture that took the press
    // would keep it from the button.
    image.raycastTarget = false;
    return image;
}

engine::UiText& MakePanelText(engine::GameObject& parent, const std::string& name, const std::string& text,
                              engine::Vec2 at, engine::Vec2 size, float fontSize)
{
    return UiBuilder::CreateText(parent, name, UiLayout::At(at, size), text, fontSize, PANEL_INK);
}

game::Alert& MakeAlert(engine::GameObject& canvas, const std::string& name, const std::string& title,
                       const std::string& confirm, const std::string& cancel,
                       std::function<void(game::Alert&)> onCancel)
{
    DialogParts parts = MakeDialogPanel(canvas, name, title, {620.0f, 320.0f});
    auto& alert = parts.root.AddComponent<game::Alert>();
    alert.content = &MakePanelText(parts.panel, "Message", "", {0.0f, 20.0f}, {540.0f, 110.0f}, 38.0f);
    MakeWideButton(parts.panel, "Confirm", "UI/ButtonWideGreen", confirm, {-130.0f, -95.0f}, {230.0f, 84.0f},
                   [a = &alert] { a->Confirm(); });
    // onCancel is copied into the button's action, so it outlives this call. When given, it
    // replaces the closing: the handler gets the alert and has to close it itself if it should go
    // away.
    MakeWideButton(parts.panel, "Cancel", "UI/ButtonWideOrange", cancel, {130.0f, -95.0f}, {230.0f, 84.0f},
                   [a = &alert, onCancel] {
                       if (onCancel)
                       {
                           onCancel(*a);
                       }
                       else
                       {
                           a->Close();
                       }
                   });
    return alert;
}

game::Toast& MakeToast(engine::GameObject& canvas)
{
    // Measured from the middle of the canvas's bottom edge, 120 units up.
    return MakeToast(canvas, UiLayout::At({0.0f, 120.0f}, {560.0f, 86.0f}, {0.5f, 0.0f}), 36.0f);
}

game::Toast& MakeToast(engine::GameObject& canvas, const UiLayout& layout, float fontSize)
{
    engine::UiImage& pill = UiBuilder::CreateImage(canvas, "Toast", layout, "UI/Toast");
    pill.raycastTarget = false;
    engine::GameObject& o = pill.gameObject();
    engine::UiText& text = UiBuilder::CreateText(o, "Message", UiLayout::Fill(12.0f), "", fontSize);
    text.bold = true;
    text.raycastTarget = false;
    auto& toast = o.AddComponent<game::Toast>();
    toast.message = &text;
    auto& timer = o.AddComponent<game::ToastTimer>();
    timer.toast = &toast;
    timer.fade = &o.AddComponent<engine::CanvasGroup>();
    // By now the message, toast and fade pointers are set, so whoever activates the pill later
    // finds it complete.
    o.SetActive(false);
    return toast;
}

} // namespace content
