// The map of levels: four pages one above the other in a paged vertical
// scroll view (the three level sets' worlds, then the summit after level
// 90), a road winding up through them with a pyramid door for each group of
// levels and a small chest for every level, the back control, the pop-out
// menu with the sound switch and the way home, a toast, the door sound and
// the menu music.
#include "content/layers.h"
#include "content/scenes/map_groups.h"
#include "content/scenes/scene_parts.h"
#include "content/scenes/scene_table.h"
#include "content/scenes/ui_parts.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_preloader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/levels/level_manager.h"
#include "game/ui/horizontal_popout_menu.h"
#include "game/ui/back_key.h"
#include "game/ui/map_selector.h"
#include "game/ui/pyramid_door.h"
#include "game/ui/scroll_controller.h"
#include "game/ui/small_chest.h"
#include "game/ui/toast.h"

#include <string>
#include <vector>

namespace content
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::UiBuilder;
using engine::UiLayout;
using engine::Vec2;

constexpr int PAGES = 4;
constexpr int LAST_PAGE = PAGES - 1;
// The road's three rows on a page (from its middle), and how far they reach sideways.
constexpr float ROW_Y[3] = {-280.0f, -70.0f, 140.0f};
constexpr float ROW_REACH = 540.0f;
constexpr float PAGE_HALF_HEIGHT = 360.0f;
// Road taken up by a door and by a small chest; a row holds at most this much.
constexpr float DOOR_SLOT = 170.0f;
constexpr float CHEST_SLOT = 56.0f;
constexpr float ROW_CAPACITY = 1000.0f;
constexpr float ROAD_WIDTH = 26.0f;
// Map/Pyramid is 280 × 220; doors stand at three quarters of it, the ending's door larger.
constexpr float PYRAMID_SCALE = 0.75f;
constexpr float ENDING_SCALE = 1.25f;

struct World
{
    const char* background;
    Color road;
};
// The three level sets' worlds, then the summit; the road is tinted to its world.
const World WORLDS[PAGES] = {{"Map/World1", {0.86f, 0.7f, 0.48f, 1.0f}},
                             {"Map/World2", {0.68f, 0.78f, 0.9f, 1.0f}},
                             {"Map/World3", {0.62f, 0.55f, 0.6f, 1.0f}},
                             {"Map/Top", {0.95f, 0.8f, 0.55f, 1.0f}}};

game::MapSelector* Map()
{
    return game::MapSelector::instance;
}

std::string TwoDigits(int level)
{
    const int n = game::LevelManager::LevelInSet(level);
    std::string text = std::to_string(n);
    if (n < 10)
    {
        text.insert(text.begin(), '0');
    }
    return text;
}

// One thing on the road: a door (its group) or the small chest of a level.
struct Stop
{
    const MapGroup* group = nullptr;
    int level = 0;
    float width() const
    {
        return group ? DOOR_SLOT : CHEST_SLOT;
    }
};

// The page's stops in road order: each door of the page, then its levels' chests.
std::vector<Stop> StopsOn(int page)
{
    std::vector<Stop> stops;
    for (const MapGroup& g : MapGroups())
    {
        if (game::ScrollController::PageOf(g.door) != page)
        {
            continue;
        }
        stops.push_back({&g, g.door});
        for (int level = g.first; level <= g.last; ++level)
        {
            stops.push_back({nullptr, level});
        }
    }
    return stops;
}

// The stops split into rows, each as full as it may be.
std::vector<std::vector<Stop>> Rows(const std::vector<Stop>& stops)
{
    std::vector<std::vector<Stop>> rows(1);
    float used = 0.0f;
    for (const Stop& s : stops)
    {
        if (!rows.back().empty() && used + s.width() > ROW_CAPACITY)
        {
            rows.emplace_back();
            used = 0.0f;
        }
        rows.back().push_back(s);
        used += s.width();
    }
    return rows;
}

void Road(GameObject& page, Vec2 from, Vec2 to, Color color)
{
    const Vec2 middle{(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f};
    const Vec2 size{std::abs(to.x - from.x) + ROAD_WIDTH, std::abs(to.y - from.y) + ROAD_WIDTH};
    MakeDecoration(page, "Road", UiLayout::At(middle, size), "Map/Road").color = color;
}

void MakeSmallChest(GameObject& page, int level, Vec2 at)
{
    engine::UiImage& chest = MakeDecoration(page, "SmallChest" + std::to_string(level),
                                            UiLayout::At({at.x, at.y + 8.0f}, {48.0f, 42.0f}), "Map/ChestSmall");
    auto& marker = chest.gameObject().AddComponent<game::SmallChest>();
    marker.level = level;
    marker.disableChest = "Map/ChestLocked";
    const Vec2 starAt[3] = {{-17.0f, 28.0f}, {0.0f, 33.0f}, {17.0f, 28.0f}};
    for (int i = 0; i < 3; ++i)
    {
        marker.stars.emplace_back(&MakeDecoration(chest.gameObject(), "Star" + std::to_string(i + 1),
                                                  UiLayout::At(starAt[i], {21.0f, 21.0f}), "UI/StarFilled"));
    }
}

// A pyramid standing on the road at `at`, its entrance shut by the slab and its frame.
void MakeDoor(GameObject& page, const MapGroup& group, Vec2 at, float scale)
{
    const Vec2 size{280.0f * scale, 220.0f * scale};
    engine::RectTransform& rect = UiBuilder::CreateRect(page, "Door" + std::to_string(group.door),
                                                        UiLayout::At({at.x, at.y - 8.0f + size.y * 0.5f}, size));
    GameObject& d = rect.gameObject();

    engine::UiImage& pyramid = UiBuilder::CreateImage(d, "Pyramid", UiLayout::Fill(), "Map/Pyramid");
    auto& button = pyramid.gameObject().AddComponent<engine::Button>();
    // In the pyramid's own pixels, the entrance's frame and slab sit at the bottom middle.
    engine::UiImage& border = MakeDecoration(
        d, "Border", UiLayout::At({0.0f, -56.0f * scale}, {96.0f * scale, 108.0f * scale}), "Map/DoorBorder");
    engine::UiImage& slab = MakeDecoration(
        d, "Slab", UiLayout::At({0.0f, -60.0f * scale}, {72.0f * scale, 92.0f * scale}), "Map/PyramidDoor");

    auto& door = d.AddComponent<game::PyramidDoor>();
    door.activeValue = group.door;
    door.door = &slab.gameObject();
    door.border = &border.gameObject();
    door.roomTemplate = {RoomTemplatePath(group)};
    auto& unlock = d.AddComponent<engine::Animator>("anim/pyramid_door");
    unlock.picture = &slab.gameObject();
    unlock.SetEnabled(false);
    button.onClick.push_back([doorRef = engine::Ref<game::PyramidDoor>(&door)] {
        if (game::PyramidDoor* p = doorRef.get())
        {
            p->Open();
        }
    });

    // The levels behind it, on a plaque under the road.
    const std::string label = group.IsEnding()            ? "The end"
                              : group.first == group.last ? TwoDigits(group.first)
                                                          : TwoDigits(group.first) + " - " + TwoDigits(group.last);
    const float plaqueWidth = group.IsEnding() ? 140.0f : 116.0f;
    engine::UiImage& plaque = MakeDecoration(page, "Plaque" + std::to_string(group.door),
                                             UiLayout::At({at.x, at.y - 36.0f}, {plaqueWidth, 38.0f}), "UI/PanelDark");
    engine::UiText& text = UiBuilder::CreateText(plaque.gameObject(), "Text", UiLayout::Fill(), label, 24.0f);
    text.bold = true;
    text.verticalAlignment = engine::TextStyle::VerticalAlign::MIDDLE;
}

// One page: its world, the road through it, its doors and chests.
void BuildPage(GameObject& content, int p)
{
    UiLayout at;
    at.anchorMin = {0.0f, static_cast<float>(p) / PAGES};
    at.anchorMax = {1.0f, static_cast<float>(p + 1) / PAGES};
    at.size = {0.0f, 0.0f};
    GameObject& page = UiBuilder::CreateRect(content, "Page" + std::to_string(p), at).gameObject();
    const World& world = WORLDS[p];
    MakeDecoration(page, "Ground", UiLayout::Fill(), world.background);

    const std::vector<std::vector<Stop>> rows = Rows(StopsOn(p));
    if (rows.size() > 3)
    {
        engine::Log::Error("Map page " + std::to_string(p) + " holds more than three rows of levels");
    }
    // Rows run left to right and back, starting on the side where the page below ended.
    const float startSide = p % 2 == 0 ? -1.0f : 1.0f;
    std::vector<std::pair<const Stop*, Vec2>> placed;
    for (size_t r = 0; r < rows.size() && r < 3; ++r)
    {
        const float dir = (r % 2 == 0) ? -startSide : startSide;
        const float y = ROW_Y[r];
        float used = 0.0f;
        for (const Stop& s : rows[r])
        {
            used += s.width();
        }
        const float gap = (2.0f * ROW_REACH - used) / static_cast<float>(rows[r].size());
        float along = gap * 0.5f;
        for (const Stop& s : rows[r])
        {
            const float x = -dir * ROW_REACH + dir * (along + s.width() * 0.5f);
            placed.emplace_back(&s, Vec2{x, y});
            along += s.width() + gap;
        }
        const float rowStart = -dir * ROW_REACH;
        const bool lastRow = r + 1 == rows.size() || r == 2;
        // The summit's road ends at its door.
        const float rowEnd = lastRow && p == LAST_PAGE ? placed.back().second.x : dir * ROW_REACH;
        Road(page, {rowStart, y}, {rowEnd, y}, world.road);
        if (r == 0 && p > 0)
        {
            Road(page, {rowStart, -PAGE_HALF_HEIGHT}, {rowStart, y}, world.road);
        }
        if (!lastRow)
        {
            Road(page, {rowEnd, y}, {rowEnd, ROW_Y[r + 1]}, world.road);
        }
        else if (p < LAST_PAGE)
        {
            Road(page, {rowEnd, y}, {rowEnd, PAGE_HALF_HEIGHT}, world.road);
        }
    }
    for (const auto& [stop, where] : placed)
    {
        if (stop->group)
        {
            MakeDoor(page, *stop->group, where, stop->group->IsEnding() ? ENDING_SCALE : PYRAMID_SCALE);
        }
        else
        {
            MakeSmallChest(page, stop->level, where);
        }
    }
    if (p == LAST_PAGE)
    {
        // The summit of the map, above the last door.
        engine::UiImage& ribbon =
            MakeDecoration(page, "SummitRibbon", UiLayout::At({0.0f, 150.0f}, {520.0f, 110.0f}), "UI/Ribbon");
        engine::UiText& title =
            UiBuilder::CreateText(ribbon.gameObject(), "Title", UiLayout::Fill(14.0f), "The summit", 46.0f);
        title.bold = true;
        title.rectTransform()->anchoredPosition = {0.0f, 6.0f};
    }
}

void BuildPopoutMenu(GameObject& canvas, game::MapSelector& map)
{
    constexpr float SIZE = 96.0f;
    constexpr float PANEL_HEIGHT = 64.0f;
    // The panel's buttons, whole within its height.
    constexpr float BUTTON = PANEL_HEIGHT - 6.0f;
    // The panel reaches left from under the menu button; closed, it is a square hidden behind it.
    UiLayout panelAt = UiLayout::At({-30.0f - SIZE * 0.5f + PANEL_HEIGHT * 0.5f, -62.0f},
                                    {3.0f * SIZE + 20.0f, PANEL_HEIGHT}, {1.0f, 1.0f});
    panelAt.pivot = {1.0f, 0.5f};
    engine::UiImage& panel = UiBuilder::CreateImage(canvas, "MenuPanel", panelAt, "UI/PanelDark");
    panel.gameObject().AddComponent<engine::RectMask>();
    engine::Button& sound =
        MakeIconButton(panel.gameObject(), "SoundButton", "UI/ButtonSoundOn", {SIZE * 0.5f + 6.0f, 0.0f}, BUTTON,
                       [] {
                           if (Map())
                           {
                               Map()->ToggleSound();
                           }
                       },
                       {0.0f, 0.5f});
    map.soundIcon = sound.gameObject().GetComponent<engine::UiImage>();
    map.soundOnSprite = "UI/ButtonSoundOn";
    map.soundOffSprite = "UI/ButtonSoundOff";
    // Beside the sound switch, clear of the menu button at the panel's end.
    MakeIconButton(panel.gameObject(), "HomeButton", "UI/ButtonHome", {SIZE * 1.5f, 0.0f}, BUTTON,
                   [] {
                       if (Map())
                       {
                           Map()->BackToMainMenu();
                       }
                   },
                   {0.0f, 0.5f});

    UiLayout buttonAt = UiLayout::At({-30.0f - SIZE * 0.5f, -62.0f}, {SIZE, SIZE}, {1.0f, 1.0f});
    engine::UiImage& button = UiBuilder::CreateImage(canvas, "MenuButton", buttonAt, "UI/ButtonMenu");
    auto& menu = button.gameObject().AddComponent<game::HorizontalPopoutMenu>();
    menu.enableSprite = "UI/ButtonClose";
    menu.disableSprite = "UI/ButtonMenu";
    menu.targetGraphic = &button;
    menu.content = panel.rectTransform();
    // Set open here: it folds away when the map opens, showing where it is.
    menu.isOn = true;
}
} // namespace

void BuildMapScene(engine::Runtime& rt)
{
    MakeCamera(rt);
    engine::Canvas& canvas = UiBuilder::CreateCanvas(rt, "Map");
    GameObject& c = canvas.gameObject();
    c.SetLayer(LAYER_UI);

    // The controller first, so the doors find it when they start.
    GameObject& controller = rt.CreateObject("MapSelector");
    auto& map = controller.AddComponent<game::MapSelector>();
    auto& sfx = controller.AddComponent<engine::AudioSource>();
    sfx.SetClip("sound/pyramid_door");
    map.sfx = &sfx;
    GameObject& musicObject = rt.CreateObject("Music");
    auto& music = musicObject.AddComponent<engine::AudioSource>();
    music.SetClip("sound/music_menu");
    music.loop = true;
    music.playOnAwake = true;
    map.music = &music;

    engine::ScrollView& view = UiBuilder::CreateScrollView(c, "Pages", UiLayout::Fill(), {0.0f, 0.0f}, false, true);
    // Paged by the controller: no coasting after a release.
    view.inertia = false;
    engine::RectTransform& content = *view.content.get();
    content.anchorMin = {0.0f, 0.0f};
    content.anchorMax = {1.0f, static_cast<float>(PAGES)};
    content.pivot = {0.5f, 0.0f};
    content.anchoredPosition = {0.0f, 0.0f};
    content.sizeDelta = {0.0f, 0.0f};
    for (int p = 0; p < PAGES; ++p)
    {
        BuildPage(content.gameObject(), p);
    }
    auto& scroll = view.gameObject().AddComponent<game::ScrollController>();
    map.scrollController = &scroll;
    // The pages out of view are decoded in the frames after the first, so no glide stalls on one.
    auto& preloader = controller.AddComponent<engine::SpritePreloader>();
    for (const World& world : WORLDS)
    {
        preloader.sprites.push_back(world.background);
    }

    MakeIconButton(c, "BackButton", "UI/ButtonBack", {78.0f, -62.0f}, 96.0f,
                   [] {
                       if (Map())
                       {
                           Map()->BackToMainMenu();
                       }
                   },
                   {0.0f, 1.0f});
    BuildPopoutMenu(c, map);
    map.toast = &MakeToast(c);
    // The back key goes back as the back control does.
    c.AddComponent<game::BackKey>().otherwise = [] {
        if (Map())
        {
            Map()->BackToMainMenu();
        }
    };
}

} // namespace content
