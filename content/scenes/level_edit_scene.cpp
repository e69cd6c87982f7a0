// The level editor: the level's backdrop and grid exactly where the play
// scene shows them, the door and the treasure placed from the start, the
// finger's marker, and an overlay that leaves the play area visible: a tool
// strip along the top (hidden and shown by its toggle) with the palettes,
// the files and the import, the Play and Check controls, the solver's path,
// the selected object's panel
// at the bottom, the trash corner, the alerts and the status toast.
// Every control is at least 64 canvas pixels, for a finger on a phone.
#include "content/catalogues/editor_catalogues.h"
#include "content/layers.h"
#include "content/scenes/editor_dialogs.h"
#include "content/scenes/scene_parts.h"
#include "content/scenes/scene_table.h"
#include "content/scenes/ui_parts.h"
#include "content/templates/template_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/editor/developer_tools.h"
#include "game/editor/grid_system.h"
#include "game/editor/level_editor.h"
#include "game/editor/object_control_panel.h"
#include "game/editor/scale_box.h"
#include "game/editor/solver_trace.h"
#include "game/editor/toolbox.h"
#include "game/editor/touch_point.h"
#include "game/editor/touch_selector.h"
#include "game/ui/alert.h"
#include "game/ui/back_key.h"
#include "game/ui/dialog_animation.h"
#include "game/ui/toast.h"

namespace content
{
namespace
{
using engine::Button;
using engine::GameObject;
using engine::Runtime;
using engine::UiBuilder;
using engine::UiLayout;
using engine::Vec2;

constexpr int EDITOR_SORT_ORDER = 10;
constexpr float TOOL = 64.0f;      // a tool button
constexpr float TOOL_STEP = 70.0f; // from one tool button to the next
constexpr float TOOL_GAP = 14.0f;  // between groups of tool buttons
constexpr float TOUCH_SIZE = 0.3f; // the finger marker's trigger, in world units
// The grid covers the play area the shipped levels use: 18 x 10 cells of 0.72.
constexpr int GRID_COLUMNS = 18;
constexpr int GRID_ROWS = 10;
constexpr float SCALE_STEP = 0.1f;
constexpr float TURN_STEP = 90.0f;

game::LevelEditor* Editor()
{
    return game::LevelEditor::instance;
}

game::ObjectControlPanel* Panel()
{
    return game::ObjectControlPanel::instance;
}

Button& Tool(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 at,
             std::function<void()> onClick, Vec2 anchor = {0.0f, 0.5f})
{
    return MakeIconButton(parent, name, sprite, at, TOOL, std::move(onClick), anchor);
}

// The grid and its cell lines; returns the lines, which the grid button shows and hides.
GameObject& BuildGrid(Runtime& rt)
{
    GameObject& gridObject = rt.CreateObject("GridSystem");
    auto& grid = gridObject.AddComponent<game::GridSystem>();
    grid.width = GRID_COLUMNS;
    grid.height = GRID_ROWS;
    grid.cellSize = {CELL, CELL};
    // The cell lines, drawn faintly over the backdrop and under the level.
    GameObject& lines = rt.CreateObject("GridLines", &gridObject);
    for (int c = 0; c < GRID_COLUMNS; ++c)
    {
        for (int r = 0; r < GRID_ROWS; ++r)
        {
            GameObject& cell = rt.CreateObject("Cell", &lines);
            cell.transform().SetLocalPosition({CELL * (static_cast<float>(c) - (GRID_COLUMNS - 1) / 2.0f),
                                               CELL * (static_cast<float>(r) - (GRID_ROWS - 1) / 2.0f), 0.0f});
            AddSprite(cell, "Editor/Grid", -50).color = {1.0f, 1.0f, 1.0f, 0.35f};
        }
    }
    return lines;
}

// The tool strip along the top, the toggle that hides it, and the Play
// control beside it; answers the strip and where its next button goes.
GameObject& BuildTools(GameObject& canvas, game::LevelEditor& editor, GameObject& gridLines, float& x)
{
    engine::UiImage& strip =
        UiBuilder::CreateImage(canvas, "ToolArea", UiLayout::At({0.0f, -44.0f}, {1280.0f, 88.0f}, {0.5f, 1.0f}),
                               "UI/PanelDark", {1.0f, 1.0f, 1.0f, 0.8f});
    GameObject& area = strip.gameObject();
    x = 112.0f;
    auto next = [&x] {
        const float at = x;
        x += TOOL_STEP;
        return Vec2{at, 0.0f};
    };
    Tool(area, "New", "Editor/ToolNew", next(), [] { Editor()->Clear(); });
    Tool(area, "Grid", "Editor/ToolGrid", next(), [g = &gridLines] { g->SetActive(!g->activeSelf()); });
    x += TOOL_GAP;
    editor.undoButton = &Tool(area, "Undo", "Editor/ToolUndo", next(), [] { Editor()->Undo(); });
    editor.redoButton = &Tool(area, "Redo", "Editor/ToolRedo", next(), [] { Editor()->Redo(); });
    x += TOOL_GAP;

    GameObject& toggleObject =
        Tool(canvas, "Toolbox", "UI/ButtonMenu", {50.0f, -44.0f}, nullptr, {0.0f, 1.0f}).gameObject();
    auto& toolbox = toggleObject.AddComponent<game::Toolbox>();
    toolbox.toolbox = &area;
    toggleObject.GetComponent<Button>()->onClick.push_back([t = &toolbox] { t->Toogle(); });

    Button& play = Tool(canvas, "Play", "Editor/ToolPlay", {-56.0f, -44.0f}, [] { Editor()->Play(); }, {1.0f, 1.0f});
    // The tick on Play while the level as it stands is proven winnable.
    engine::UiImage& proven = MakeDecoration(play.gameObject(), "Proven",
                                             UiLayout::At({-6.0f, 6.0f}, {34.0f, 34.0f}, {1.0f, 0.0f}), "UI/Check");
    proven.gameObject().SetActive(false);
    editor.proofMark = &proven.gameObject();
    // Beside Play: the check that the level can be won.
    Tool(canvas, "Check", "Editor/ToolCheck", {-132.0f, -44.0f}, [] { Editor()->Check(); }, {1.0f, 1.0f});
    return area;
}

// The way out and, for the game's developers only, the field that sets the
// highest unlocked level, at the strip's end.
void BuildToolsEnd(GameObject& area, float x)
{
    x += TOOL_GAP;
    Tool(area, "Home", "UI/ButtonHome", {x, 0.0f}, [] {
        if (Editor())
        {
            Editor()->AskLeave();
        }
    });
    x += TOOL_STEP;
    if (!game::DeveloperTools::Enabled())
    {
        return;
    }
    engine::InputField& unlock = UiBuilder::CreateInputField(
        area, "UnlockLevel", UiLayout::At({x + 30.0f, 0.0f}, {124.0f, 64.0f}, {0.0f, 0.5f}), "UI/Card", "Level", 28.0f);
    unlock.onEndEdit.push_back([f = &unlock](const std::string&) {
        if (Editor())
        {
            Editor()->UnlockLevel(*f);
        }
    });
}

// The finger's marker: it follows a held finger and notes the first placed object it touches.
void BuildTouchSelector(Runtime& rt)
{
    GameObject& marker = rt.CreateObject("TouchPoint");
    AddSprite(marker, "Editor/TouchMarker", 60);
    engine::Rigidbody::Def body;
    body.type = engine::Rigidbody::Type::KINEMATIC;
    marker.AddComponent<engine::Rigidbody>(body);
    AddBox(marker, {TOUCH_SIZE, TOUCH_SIZE}, {}, true);
    auto& point = marker.AddComponent<game::TouchPoint>();
    marker.SetActive(false);
    GameObject& selector = rt.CreateObject("TouchSelector");
    selector.AddComponent<game::TouchSelector>().touchPoint = &point;
}

// The selected object's panel, at the bottom; hidden while nothing is selected.
void BuildObjectPanel(GameObject& canvas, game::LevelEditor& editor)
{
    engine::UiImage& back =
        UiBuilder::CreateImage(canvas, "ObjectControlPanel", UiLayout::At({0.0f, 58.0f}, {640.0f, 92.0f}, {0.5f, 0.0f}),
                               "UI/PanelDark", {1.0f, 1.0f, 1.0f, 0.85f});
    GameObject& p = back.gameObject();
    auto& panel = p.AddComponent<game::ObjectControlPanel>();
    editor.objectControl = &panel;
    const Vec2 mid{0.5f, 0.5f};
    Tool(
        p, "ScaleDown", "Editor/ToolScaleDown", {-250.0f, 0.0f}, [] { Panel()->IncreaseScale(-SCALE_STEP); }, mid);
    engine::UiText& scale =
        UiBuilder::CreateText(p, "Scale", UiLayout::At({-170.0f, 0.0f}, {90.0f, 64.0f}), "1.0x", 32.0f);
    scale.bold = true;
    scale.raycastTarget = false;
    panel.scale = &scale;
    Tool(
        p, "ScaleUp", "Editor/ToolScaleUp", {-90.0f, 0.0f}, [] { Panel()->IncreaseScale(SCALE_STEP); }, mid);
    Tool(
        p, "Rotate", "Editor/ToolRotate", {0.0f, 0.0f}, [] { Panel()->Rotate(TURN_STEP); }, mid);
    Tool(
        p, "Flip", "Editor/ToolFlip", {85.0f, 0.0f}, [] { Panel()->Flip(); }, mid);
    Button& mode = Tool(
        p, "MovingMode", "Editor/ToolMove", {170.0f, 0.0f}, [] { Panel()->SwitchMovingMode(); }, mid);
    engine::UiImage& modePicture = UiBuilder::CreateImage(
        mode.gameObject(), "State", UiLayout::At({0.0f, 0.0f}, {40.0f, 40.0f}), "Editor/ModeStraight");
    modePicture.raycastTarget = false;
    panel.movingMode = &mode.gameObject();
    panel.movingButtonState = &modePicture;
    panel.circle = "Editor/ModeCircle";
    panel.straight = "Editor/ModeStraight";
    Tool(
        p, "Delete", "Editor/ToolDelete", {255.0f, 0.0f}, [] { Panel()->Remove(); }, mid);

    // A stand-alone scale stepper; nothing in the editor follows it, so it is not shown.
    GameObject& stepper =
        UiBuilder::CreateRect(p, "ScaleBox", UiLayout::At({0.0f, 90.0f}, {200.0f, 64.0f})).gameObject();
    auto& box = stepper.AddComponent<game::ScaleBox>();
    engine::UiText& stepperText = UiBuilder::CreateText(stepper, "Value", UiLayout::Fill(), "1.0x", 30.0f);
    box.text = &stepperText;
    stepper.SetActive(false);
    p.SetActive(false);
}
} // namespace

void BuildLevelEditScene(Runtime& rt)
{
    MakeCamera(rt);
    engine::SpriteRenderer& backdrop = MakeBackground(rt, game::LevelEditor::DEFAULT_BACKGROUND);
    GameObject& gridLines = BuildGrid(rt);

    // The level's door and treasure, there from the start (placed objects that cannot be deleted).
    rt.templates().Instantiate("Items/Door", {-5.4f, -2.16f, 0.0f}, {});
    rt.templates().Instantiate("Items/Treasure", {4.68f, -2.28f, 0.0f}, {});
    BuildTouchSelector(rt);
    // Where a check draws the winning path, above the level.
    auto& trace = rt.CreateObject("SolverTrace").AddComponent<game::SolverTrace>();
    trace.dot = "Editor/PathDot";

    engine::Canvas& canvas = UiBuilder::CreateCanvas(rt, "EditorUI", EDITOR_SORT_ORDER);
    GameObject& c = canvas.gameObject();
    c.SetLayer(LAYER_UI);

    GameObject& editorObject = rt.CreateObject("LevelEditor");
    auto& editor = editorObject.AddComponent<game::LevelEditor>();
    editor.background = &backdrop;
    editor.targetTemplate = {"Editor/Target"};
    editor.trace = &trace;
    editor.levelObjects = LevelSetCatalogues();
    editor.items = TrapCatalogue();

    float x = 0.0f;
    GameObject& tools = BuildTools(c, editor, gridLines, x);
    BuildObjectPanel(c, editor);

    engine::UiImage& trash =
        UiBuilder::CreateImage(c, "Trash", UiLayout::At({-90.0f, 90.0f}, {132.0f, 132.0f}, {1.0f, 0.0f}),
                               "Editor/ToolDelete", {1.0f, 0.55f, 0.55f, 1.0f});
    trash.raycastTarget = false;
    trash.gameObject().SetActive(false);
    editor.trash = &trash.gameObject();

    // The dialogs over the level and its panels; the toast and the alerts over them.
    BuildEditorDialogs(c, tools, x, TOOL_STEP);
    BuildToolsEnd(tools, x);
    editor.toast = &MakeToast(c, UiLayout::At({0.0f, 170.0f}, {640.0f, 76.0f}, {0.5f, 0.0f}), 32.0f);
    editor.alert = &MakeAlert(c, "QuitAlert", "Quarrapin", "Yes", "No");
    editor.restoreAlert = &MakeAlert(c, "RestoreAlert", "Unsaved level", "Restore", "Discard",
                                     [](game::Alert&) { Editor()->DiscardRecovery(); });
    // The back key closes the dialog in front; with none open it asks to quit.
    c.AddComponent<game::BackKey>().otherwise = [] {
        if (Editor())
        {
            Editor()->AskQuit();
        }
    };
}

} // namespace content
