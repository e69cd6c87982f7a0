/*
 * Builds seven dialogs on one canvas, then a tool button for each. A dialog is a panel from
 * MakeDialogPanel with its component on the root, and one shared DialogGroup is handed to them
 * all. The brick and background palettes come before the level selector, which keeps pointers to
 * both, and the tool buttons come last because they capture the finished dialogs. Click handlers
 * hold plain pointers to components, so a dialog has to live as long as its buttons. The x cursor
 * belongs to the caller and moves on with each tool button.
 */
#include "content/scenes/editor_dialogs.h"

#include "content/catalogues/editor_catalogues.h"
#include "content/scenes/ui_parts.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/editor/background_dialog.h"
#include "game/editor/bricks_dialog.h"
#include "game/editor/import_dialog.h"
#include "game/editor/item_dialog.h"
#include "game/editor/level_selector_dialog.h"
#include "game/editor/save_panel.h"
#include "game/editor/trap_dialog.h"
#include "game/levels/level_data.h"
#include "game/ui/dialog_group.h"

#include <string>

namespace content
{
namespace
{
using engine::GameObject;
using engine::UiBuilder;
using engine::UiLayout;
using engine::Vec2;

// Has the same value as TOOL in the editor scene, whose own buttons stand in the same strip;
// change both together.
constexpr float TOOL = 64.0f;
constexpr float CLOSE = 72.0f;
// Visible height of a palette's list; the panel around it is 150 taller, so 540 in all.
constexpr float LIST_HEIGHT = 390.0f;

// Keeps references to the caller's strip and cursor, so it must not outlive the BuildEditorDialogs
// call that makes it.
struct Tools
{
    GameObject& area;
    // Being a reference, it also moves the place where BuildToolsEnd later puts the Home button.
    float& x;
    float step;

    // A tool button that opens the dialog, or closes it when it is open.
    void Opens(const std::string& name, const std::string& sprite, game::Dialog& dialog)
    {
        // The anchor is the middle of the strip's left edge, so x counts from that edge.
        MakeIconButton(area, name, sprite, {x, 0.0f}, TOOL, [d = &dialog] { d->Toogle(); }, {0.0f, 0.5f});
        x += step;
    }
};

// Anchored to the panel's top right corner, so it stays there whatever the size of the panel. The
// dialog is captured by pointer because the click comes long after this function has returned.
void CloseButton(GameObject& panel, game::Dialog& dialog)
{
    MakeIconButton(panel, "Close", "UI/ButtonClose", {-12.0f, -12.0f}, CLOSE, [d = &dialog] { d->Close(); },
                   {1.0f, 1.0f});
}

// A palette: a dialog over a scrolling grid of entries of `cell` canvas pixels.
template <class P>
P& BuildPalette(GameObject& canvas, const std::string& name, const std::string& title, const char* entryTemplate,
                int columns, Vec2 cell, game::DialogGroup& group)
{
    // The panel's width follows from the grid: five columns of 128 give a list of 640 in a panel
    // of 720, three of 224 give 672 in 752.
    const float width = cell.x * static_cast<float>(columns);
    DialogParts parts = MakeDialogPanel(canvas, name, title, {width + 80.0f, LIST_HEIGHT + 150.0f});
    // P needs the fields group, entryTemplate, columns, cellSize and container. No entries are
    // made here: the palette only learns which template to use, the grid's shape and where entries
    // go.
    auto& palette = parts.root.AddComponent<P>();
    palette.group = &group;
    palette.entryTemplate = {entryTemplate};
    palette.columns = columns;
    palette.cellSize = cell;
    // Set 25 below the panel's centre to leave room for the title: of the 540, 100 stay free above
    // the list and 50 below.
    engine::ScrollView& scroll =
        UiBuilder::CreateScrollView(parts.panel, "List", UiLayout::At({0.0f, -25.0f}, {width, LIST_HEIGHT}),
                                    {width, LIST_HEIGHT}, false, true, {}, {0.2f, 0.12f, 0.05f, 0.18f});
    palette.container = scroll.content.get();
    CloseButton(parts.panel, palette);
    return palette;
}

// Takes the two palettes by reference and stores their addresses, so both must exist before the
// selector is built.
game::LevelSelectorDialog& BuildLevelSelector(GameObject& canvas, game::DialogGroup& group, game::BricksDialog& bricks,
                                              game::BackgroundDialog& backgrounds)
{
    DialogParts parts = MakeDialogPanel(canvas, "LevelSelectorDialog", "Level set", {820.0f, 360.0f});
    auto& selector = parts.root.AddComponent<game::LevelSelectorDialog>();
    selector.group = &group;
    selector.brickDialog = &bricks;
    selector.backgroundDialog = &backgrounds;
    // One button per set, showing the set's first background.
    for (int set = 1; set <= LEVEL_SETS; ++set)
    {
        // Sets 1, 2 and 3 land at -250, 0 and 250. The spacing is made for three: a fourth would
        // be centred at 500, outside the panel, whose half width is 410.
        const Vec2 at{-250.0f + 250.0f * static_cast<float>(set - 1), -20.0f};
        engine::Button& b = UiBuilder::CreateButton(parts.panel, "Set" + std::to_string(set),
                                                    UiLayout::At(at, {224.0f, 126.0f}), "UI/Card");
        engine::UiImage& picture = UiBuilder::CreateImage(b.gameObject(), "Picture", UiLayout::Fill(10.0f),
                                                          "Background/Level" + std::to_string(set) + "/lv1");
        // Picture and label ignore the pointer, so a tap on them counts for the card button they
        // cover.
        picture.raycastTarget = false;
        engine::UiText& label =
            UiBuilder::CreateText(b.gameObject(), "Label", UiLayout::Fill(10.0f), std::to_string(set), 56.0f);
        label.bold = true;
        label.raycastTarget = false;
        engine::UiImage& mark = MakeDecoration(b.gameObject(), "Current",
                                               UiLayout::At({-8.0f, -8.0f}, {56.0f, 56.0f}, {1.0f, 1.0f}), "UI/Check");
        // Pushed in set order, so the mark of a set is marks[set - 1].
        selector.marks.push_back(&mark.gameObject());
        // The set number is captured by value: the loop variable is gone by the time of the click,
        // and each button needs its own number.
        b.onClick.push_back([s = &selector, set] {
            s->SelectLevel(set);
            s->Close();
        });
    }
    CloseButton(parts.panel, selector);
    return selector;
}

// The file list fills the left side; the name field, the actions and the status line stand on the
// right. SavePanel receives pointers to these parts, so its methods need no lookup by name.
game::SavePanel& BuildSavePanel(GameObject& canvas, game::DialogGroup& group)
{
    DialogParts parts = MakeDialogPanel(canvas, "SavePanel", "Levels", {960.0f, 580.0f});
    auto& panel = parts.root.AddComponent<game::SavePanel>();
    panel.group = &group;
    panel.entryTemplate = {"Editor/FileEntry"};
    engine::ScrollView& list =
        UiBuilder::CreateScrollView(parts.panel, "Files", UiLayout::At({-215.0f, -30.0f}, {420.0f, 420.0f}),
                                    {420.0f, 420.0f}, false, true, {}, {0.2f, 0.12f, 0.05f, 0.18f});
    // This panel takes the content's GameObject, while a palette takes the content component
    // itself.
    panel.container = &list.content->gameObject();
    panel.fileName = &UiBuilder::CreateInputField(
        parts.panel, "FileName", UiLayout::At({235.0f, 130.0f}, {400.0f, 76.0f}), "UI/Card", "Level name", 32.0f);
    // One row per button. The member pointer lets a single loop wire them all, so a new action is
    // one more row.
    struct Action
    {
        const char* name;
        const char* label;
        const char* sprite;
        Vec2 at;
        Vec2 size;
        void (game::SavePanel::*op)();
    };
    // Two half buttons and a gap of 16 are as wide as Save: centred at 131 and 339 they cover 35
    // to 227 and 243 to 435, and Save covers 35 to 435.
    const Vec2 half{192.0f, 76.0f};
    const Action actions[] = {
        {"SaveFile", "Save", "UI/ButtonWideGreen", {235.0f, 40.0f}, {400.0f, 76.0f}, &game::SavePanel::Save},
        {"LoadFile", "Load", "UI/ButtonWideBlue", {131.0f, -50.0f}, half, &game::SavePanel::Load},
        {"PlayFile", "Play", "UI/ButtonWideBlue", {339.0f, -50.0f}, half, &game::SavePanel::Play},
        {"MailFile", "Mail", "UI/ButtonWideBlue", {131.0f, -140.0f}, half, &game::SavePanel::SendMail},
        {"DeleteFile", "Delete", "UI/ButtonWideOrange", {339.0f, -140.0f}, half, &game::SavePanel::Delete},
    };
    for (const Action& a : actions)
    {
        // op is copied into the handler because the actions array ends with this function, so a
        // reference to the row would dangle at the click.
        MakeWideButton(parts.panel, a.name, a.sprite, a.label, a.at, a.size, [p = &panel, op = a.op] { (p->*op)(); });
    }
    panel.status = &MakePanelText(parts.panel, "Status", "", {235.0f, -222.0f}, {420.0f, 56.0f}, 30.0f);
    CloseButton(parts.panel, panel);
    return panel;
}

// Has no corner close button; Cancel calls the same Close.
game::ImportDialog& BuildImportDialog(GameObject& canvas, game::DialogGroup& group)
{
    DialogParts parts = MakeDialogPanel(canvas, "ImportDialog", "Import a level", {900.0f, 540.0f});
    auto& dialog = parts.root.AddComponent<game::ImportDialog>();
    dialog.group = &group;
    engine::InputField& input =
        UiBuilder::CreateInputField(parts.panel, "LevelText", UiLayout::At({0.0f, 20.0f}, {800.0f, 300.0f}), "UI/Card",
                                    "Paste a level's text here", 24.0f, engine::InputField::LineType::MULTI_LINE);
    // Beyond a level text's longest nothing is kept: the import then says it is no level.
    input.characterLimit = static_cast<int>(game::LevelData::MAX_TEXT_BYTES);
    dialog.input = &input;
    // A phone has no paste key: the button pastes the clipboard over the field's text.
    MakeWideButton(parts.panel, "PasteText", "UI/ButtonWideBlue", "Paste", {-270.0f, -200.0f}, {240.0f, 80.0f},
                   [f = &input] {
                       // The order matters: a paste replaces the selection, so without SelectAll
                       // the clipboard would be mixed into the old text.
                       f->ActivateInputField();
                       f->SelectAll();
                       f->Paste();
                   });
    // Only starts the import; unlike Cancel, this handler does not close the dialog itself.
    MakeWideButton(parts.panel, "ImportText", "UI/ButtonWideGreen", "Import", {0.0f, -200.0f}, {240.0f, 80.0f},
                   [d = &dialog] { d->Import(); });
    MakeWideButton(parts.panel, "CancelImport", "UI/ButtonWideOrange", "Cancel", {270.0f, -200.0f}, {240.0f, 80.0f},
                   [d = &dialog] { d->Close(); });
    return dialog;
}
} // namespace

// On return x has moved by seven steps and a quarter: with a step of 70 that is 507.5.
void BuildEditorDialogs(GameObject& canvas, GameObject& toolArea, float& x, float step)
{
    // On the canvas itself, so the group is there for as long as the dialogs under it.
    auto& group = canvas.AddComponent<game::DialogGroup>();
    const Vec2 card{128.0f, 128.0f};
    auto& bricks =
        BuildPalette<game::BricksDialog>(canvas, "BricksDialog", "Bricks", "Editor/BrickEntry", 5, card, group);
    auto& traps = BuildPalette<game::TrapDialog>(canvas, "TrapDialog", "Traps", "Editor/TrapEntry", 5, card, group);
    auto& items = BuildPalette<game::ItemDialog>(canvas, "ItemDialog", "Items", "Editor/ItemEntry", 5, card, group);
    auto& backgrounds = BuildPalette<game::BackgroundDialog>(canvas, "BackgroundDialog", "Backgrounds",
                                                             "Editor/BackgroundEntry", 3, {224.0f, 136.0f}, group);
    // Picking a set has to reach both palettes, hence the two extra arguments.
    auto& selector = BuildLevelSelector(canvas, group, bricks, backgrounds);
    auto& files = BuildSavePanel(canvas, group);
    auto& import = BuildImportDialog(canvas, group);

    Tools tools{toolArea, x, step};
    tools.Opens("Bricks", "Editor/ToolBricks", bricks);
    tools.Opens("Traps", "Editor/ToolTraps", traps);
    tools.Opens("Items", "Editor/ToolItems", items);
    tools.Opens("Backgrounds", "Editor/ToolBackground", backgrounds);
    tools.Opens("LevelSet", "Editor/ToolLevelSet", selector);
    // A quarter step sets the file tools apart from the level tools, 17.5 for a step of 70.
    x += step / 4.0f;
    tools.Opens("Files", "Editor/ToolSave", files);
    tools.Opens("Import", "Editor/ToolImport", import);
}

} // namespace content
