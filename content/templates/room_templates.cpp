// The rooms behind the map's pyramid doors, made when a door is first
// tapped: each is its own canvas over the map, a veil and a sandstone panel
// that slides in from below, holding one large chest per level of the door's
// group (a strip with back and next arrows when they do not fit in a row).
// The room behind the door after the last level is the ending.
#include "content/layers.h"
#include "content/scenes/map_groups.h"
#include "content/scenes/ui_parts.h"
#include "content/templates/template_table.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/template_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/levels/level_manager.h"
#include "game/ui/dialog.h"
#include "game/ui/gui_animation_event.h"
#include "game/ui/large_chest.h"
#include "game/ui/map_selector.h"
#include "game/ui/room_controller.h"
#include "game/ui/room_slide.h"
#include "game/ui/scroll_controller.h"
#include "game/ui/scroll_util.h"
#include "game/ui/star_total.h"

#include <string>

namespace content
{
namespace
{
using engine::GameObject;
using engine::UiBuilder;
using engine::UiLayout;
using engine::Vec2;

// Over the map and its controls, under nothing else.
constexpr int ROOM_SORT_ORDER = 30;
constexpr int CHESTS_IN_A_ROW = 5;
constexpr float CHEST_SLOT = 180.0f;
const Vec2 CHEST_SIZE{170.0f, 230.0f};
const engine::Color GREYED{0.62f, 0.6f, 0.68f, 1.0f};

// The room's canvas, veil, panel, title and close button, and its behaviours.
GameObject& BuildRoom(GameObject& root, const std::string& title, Vec2 panelSize)
{
    engine::Runtime& rt = root.runtime();
    root.SetLayer(LAYER_UI);
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>().sortOrder = ROOM_SORT_ORDER;
    engine::EventSystem::Of(rt);
    auto& fade = root.AddComponent<engine::CanvasGroup>();

    auto& animator = root.AddComponent<engine::Animator>("anim/map_room");
    auto& relay = root.AddComponent<game::GUIAnimationEvent>();
    auto& room = root.AddComponent<game::RoomController>();
    room.animator = &animator;
    room.guiEvent = &relay;
    engine::Ref<game::RoomController> roomRef(&room);
    auto close = [roomRef] {
        if (game::RoomController* r = roomRef.get())
        {
            r->Close();
        }
    };

    // The back key closes the room before it leaves the map.
    root.AddComponent<game::Dialog>().onBack = close;

    // A tap beside the panel closes the room too.
    engine::UiImage& veil = UiBuilder::CreateImage(root, "Veil", UiLayout::Fill(), {}, {0.03f, 0.02f, 0.08f, 0.6f});
    auto& veilButton = veil.gameObject().AddComponent<engine::Button>();
    veilButton.transition = engine::Selectable::Transition::NONE;
    veilButton.onClick.push_back(close);

    engine::UiImage& panel = UiBuilder::CreateImage(root, "Panel", UiLayout::At({0.0f, -20.0f}, panelSize), "Map/Room");
    MakeRibbonTitle(panel.gameObject(), title, panelSize.x * 0.6f);
    MakeIconButton(panel.gameObject(), "Close", "UI/ButtonClose", {-18.0f, -18.0f}, 96.0f, close, {1.0f, 1.0f});

    auto& slide = root.AddComponent<game::RoomSlide>();
    slide.animator = &animator;
    slide.panel = panel.rectTransform();
    slide.fade = &fade;
    return panel.gameObject();
}

// A chest that starts `level`: its stars above it and its number on its plaque.
void MakeLargeChest(GameObject& parent, int level, const UiLayout& layout)
{
    engine::RectTransform& slot = UiBuilder::CreateRect(parent, "Chest" + std::to_string(level), layout);
    GameObject& s = slot.gameObject();
    auto& button = s.AddComponent<engine::Button>();
    engine::UiImage& chest =
        UiBuilder::CreateImage(s, "Chest", UiLayout::At({0.0f, -28.0f}, {150.0f, 130.0f}), "Map/ChestLarge");
    chest.preserveAspect = true;
    button.targetGraphic = &chest;
    button.colors.disabledColor = GREYED;
    engine::UiText& number = UiBuilder::CreateText(chest.gameObject(), "Number",
                                                   UiLayout::At({0.0f, -21.0f}, {64.0f, 28.0f}), "", 25.0f, PANEL_INK);
    number.bold = true;
    number.verticalAlignment = engine::TextStyle::VerticalAlign::MIDDLE;

    auto& behaviour = s.AddComponent<game::LargeChest>();
    behaviour.level = level;
    behaviour.levelText = &number;
    behaviour.button = &button;
    behaviour.disableStar = "UI/StarEmpty";
    const Vec2 starAt[3] = {{-52.0f, 66.0f}, {0.0f, 80.0f}, {52.0f, 66.0f}};
    for (int i = 0; i < 3; ++i)
    {
        const float size = i == 1 ? 56.0f : 46.0f;
        behaviour.stars.emplace_back(
            &MakeDecoration(s, "Star" + std::to_string(i + 1), UiLayout::At(starAt[i], {size, size}), "UI/StarFilled"));
    }
    button.onClick.push_back([chestRef = engine::Ref<game::LargeChest>(&behaviour)] {
        if (game::LargeChest* c = chestRef.get())
        {
            c->Play();
        }
    });
}

// Chests that do not fit in a row: a strip five chests wide, with arrows to its two ends.
void MakeChestStrip(GameObject& panel, const MapGroup& group)
{
    const int count = group.last - group.first + 1;
    const Vec2 view{CHEST_SLOT * CHESTS_IN_A_ROW, CHEST_SIZE.y + 10.0f};
    engine::ScrollView& strip =
        UiBuilder::CreateScrollView(panel, "Strip", UiLayout::At({0.0f, -30.0f}, view),
                                    {CHEST_SLOT * static_cast<float>(count), view.y}, true, false);
    GameObject& content = strip.content->gameObject();
    for (int i = 0; i < count; ++i)
    {
        MakeLargeChest(content, group.first + i,
                       UiLayout::At({CHEST_SLOT * (static_cast<float>(i) + 0.5f), 0.0f}, CHEST_SIZE, {0.0f, 0.5f}));
    }
    auto& util = panel.AddComponent<game::ScrollUtil>();
    engine::Ref<game::ScrollUtil> utilRef(&util);
    engine::Button& back =
        MakeIconButton(panel, "Back", "UI/ButtonBack", {-(view.x * 0.5f + 55.0f), -30.0f}, 84.0f, [utilRef] {
            if (game::ScrollUtil* u = utilRef.get())
            {
                u->Back();
            }
        });
    engine::Button& next =
        MakeIconButton(panel, "Next", "UI/ButtonNext", {view.x * 0.5f + 55.0f, -30.0f}, 84.0f, [utilRef] {
            if (game::ScrollUtil* u = utilRef.get())
            {
                u->Next();
            }
        });
    util.backButton = &back.gameObject();
    util.nextButton = &next.gameObject();
    util.scroll = &strip;
    // The strip starts at its first chest: nothing to go back to.
    back.gameObject().SetActive(false);
    strip.onValueChanged.push_back([utilRef](Vec2) {
        if (game::ScrollUtil* u = utilRef.get())
        {
            u->SetNavButtonState();
        }
    });
}

std::string RoomTitle(const MapGroup& group)
{
    const std::string world = "World " + std::to_string(game::ScrollController::PageOf(group.first) + 1);
    auto two = [](int level) {
        const int n = game::LevelManager::LevelInSet(level);
        std::string text = std::to_string(n);
        if (n < 10)
        {
            text.insert(text.begin(), '0');
        }
        return text;
    };
    if (group.first == group.last)
    {
        return world + "  ·  " + two(group.first);
    }
    return world + "  ·  " + two(group.first) + " - " + two(group.last);
}

void BuildChestRoom(GameObject& root, const MapGroup& group)
{
    const int count = group.last - group.first + 1;
    GameObject& panel = BuildRoom(root, RoomTitle(group), {1140.0f, 450.0f});
    if (count > CHESTS_IN_A_ROW)
    {
        MakeChestStrip(panel, group);
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const float x = CHEST_SLOT * (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f);
        MakeLargeChest(panel, group.first + i, UiLayout::At({x, -30.0f}, CHEST_SIZE));
    }
}

// The end of the game: the count of stars and the way back to the menu.
void BuildEndingRoom(GameObject& root)
{
    GameObject& panel = BuildRoom(root, "Congratulations!", {900.0f, 500.0f});
    MakePanelText(panel, "Message", "You have finished every level!", {0.0f, 120.0f}, {800.0f, 70.0f}, 44.0f).bold =
        true;
    // The treasure chest of the play scene, open on its last frame.
    MakeDecoration(panel, "Treasure", UiLayout::At({-170.0f, -25.0f}, {220.0f, 220.0f}), "Items/TreasureOpen").frame =
        5;
    MakeDecoration(panel, "Star", UiLayout::At({60.0f, 5.0f}, {96.0f, 96.0f}), "UI/StarFilled");
    engine::UiText& stars = MakePanelText(panel, "Stars", "", {230.0f, 5.0f}, {240.0f, 80.0f}, 52.0f);
    stars.bold = true;
    root.AddComponent<game::StarTotal>().text = &stars;
    MakePanelText(panel, "StarsLabel", "stars collected", {150.0f, -60.0f}, {400.0f, 50.0f}, 30.0f);
    MakeWideButton(panel, "Menu", "UI/ButtonWideGreen", "Menu", {0.0f, -170.0f}, {260.0f, 90.0f}, [] {
        if (game::MapSelector::instance)
        {
            game::MapSelector::instance->BackToMainMenu();
        }
    });
}
} // namespace

void RegisterRoomTemplates(engine::TemplateRegistry& templates)
{
    for (const MapGroup& group : MapGroups())
    {
        if (group.IsEnding())
        {
            templates.Register(RoomTemplatePath(group), BuildEndingRoom);
        }
        else
        {
            templates.Register(RoomTemplatePath(group), [group](GameObject& root) { BuildChestRoom(root, group); });
        }
    }
}

} // namespace content
