// The editor's own templates: the path handle every walking and flying trap
// gets while it is edited, the entries of the palettes and of the file list.
#include "content/layers.h"
#include "content/templates/template_parts.h"
#include "content/templates/template_table.h"
#include "engine/core/game_object.h"
#include "engine/core/template_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/editor/background_entry.h"
#include "game/editor/brick_entry.h"
#include "game/editor/file_entry.h"
#include "game/editor/level_object_entry.h"
#include "game/editor/target_controller.h"
#include "game/editor/trap_entry.h"
#include "game/ui/dialog.h"

namespace content
{
namespace
{
using engine::UiBuilder;
using engine::UiLayout;

// A card button with the entry's picture on it.
engine::Button& Card(engine::GameObject& root, engine::Vec2 size, engine::UiImage*& picture)
{
    UiLayout::At({0.0f, 0.0f}, size).ApplyTo(root.AddComponent<engine::RectTransform>());
    engine::Button& button = UiBuilder::CreateButton(root, "Card", UiLayout::Fill(), "UI/Card");
    picture = &UiBuilder::CreateImage(button.gameObject(), "Picture", UiLayout::Fill(12.0f));
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    return button;
}

// Closes the palette the entry belongs to, so that what it made is seen at once.
void CloseOwner(engine::GameObject& entry)
{
    if (auto* dialog = entry.GetComponentInParent<game::Dialog>())
    {
        dialog->Close();
    }
}

// Every object entry makes its object with the generic creation (the
// template's conversion, the handle of a walking or flying trap).
template <class Entry> void RegisterObjectEntry(engine::TemplateRegistry& templates, const char* path)
{
    templates.Register(path, [](engine::GameObject& root) {
        engine::UiImage* picture = nullptr;
        engine::Button& button = Card(root, {116.0f, 116.0f}, picture);
        auto& entry = root.AddComponent<Entry>();
        entry.image = picture;
        button.onClick.push_back([e = &entry, r = &root] {
            e->CreateObject();
            CloseOwner(*r);
        });
    });
}
} // namespace

void RegisterEditorTemplates(engine::TemplateRegistry& templates)
{
    templates.Register("Editor/Target", [](engine::GameObject& root) {
        root.SetLayer(LAYER_UI);
        // Above every level object, so a press on it reaches the handle, not its trap.
        AddSprite(root, "Editor/Target", 40);
        AddBox(root, {0.72f, 0.72f}, {}, true);
        root.AddComponent<game::TargetController>();
    });
    RegisterObjectEntry<game::BrickEntry>(templates, "Editor/BrickEntry");
    RegisterObjectEntry<game::TrapEntry>(templates, "Editor/TrapEntry");
    RegisterObjectEntry<game::LevelObjectEntry>(templates, "Editor/ItemEntry");
    templates.Register("Editor/BackgroundEntry", [](engine::GameObject& root) {
        engine::UiImage* picture = nullptr;
        engine::Button& button = Card(root, {212.0f, 124.0f}, picture);
        picture->preserveAspect = false;
        auto& entry = root.AddComponent<game::BackgroundEntry>();
        entry.image = picture;
        button.onClick.push_back([e = &entry, r = &root] {
            e->Set();
            CloseOwner(*r);
        });
    });
    templates.Register("Editor/FileEntry", [](engine::GameObject& root) {
        UiLayout::At({0.0f, 0.0f}, {400.0f, 64.0f}).ApplyTo(root.AddComponent<engine::RectTransform>());
        engine::Button& button = UiBuilder::CreateButton(root, "Row", UiLayout::Fill(), "UI/PanelDark");
        engine::UiText& label = UiBuilder::CreateText(button.gameObject(), "Name", UiLayout::Fill(10.0f), "", 30.0f,
                                                      engine::Color::White(), engine::TextStyle::Align::LEFT);
        label.raycastTarget = false;
        engine::UiImage& tick = UiBuilder::CreateImage(
            button.gameObject(), "Proven", UiLayout::At({-30.0f, 0.0f}, {44.0f, 44.0f}, {1.0f, 0.5f}), "UI/Check");
        tick.raycastTarget = false;
        tick.gameObject().SetActive(false);
        auto& entry = root.AddComponent<game::FileEntry>();
        entry.fileName = &label;
        entry.proofMark = &tick.gameObject();
        button.onClick.push_back([e = &entry] { e->Select(); });
    });
}

} // namespace content
