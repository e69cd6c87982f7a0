// The main menu: progress and gems at the top left, the sound switch and
// the way into the level editor at the top right, the title, Play between
// the map and the shop, the gem machine at the left with its reminder, the
// selected character at the right, the shop hint of the first visit, the
// shop dialog and the promotional banner. Corner pieces hang
// from their corners and the middle from the middle, so wider or narrower
// screens spread them apart or bring them together.
#include "content/catalogues/characters.h"
#include "content/layers.h"
#include "content/scenes/menu_parts.h"
#include "content/scenes/scene_parts.h"
#include "content/scenes/scene_table.h"
#include "content/scenes/ui_parts.h"
#include "content/templates/template_parts.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/editor/level_editor_menu.h"
#include "game/ui/banner_dialog.h"
#include "game/ui/character_group.h"
#include "game/ui/character_preview.h"
#include "game/ui/dialog_animation.h"
#include "game/ui/gui_animation_event.h"
#include "game/ui/alert.h"
#include "game/ui/back_key.h"
#include "game/ui/main_menu.h"
#include "game/ui/toast.h"

namespace content
{
namespace
{
using engine::GameObject;
using engine::UiBuilder;
using engine::UiLayout;
using engine::Vec2;

constexpr Vec2 LEFT{0.0f, 0.5f};

// Level and gems on a dark bar at the top left, as the play scene shows them.
void BuildTopBar(GameObject& canvas, game::MainMenu& menu)
{
    GameObject& bar =
        MakeDecoration(canvas, "TopBar", UiLayout::At({207.0f, -52.0f}, {374.0f, 84.0f}, {0, 1}), "UI/PanelDark")
            .gameObject();
    // The longest line ("Level 3 - 30") and a three-digit gem count each keep to one line, clear of the logo.
    engine::UiText& level =
        UiBuilder::CreateText(bar, "LevelText", UiLayout::At({114.0f, 0.0f}, {206.0f, 64.0f}, LEFT), "", 30.0f);
    level.bold = true;
    level.wrap = false;
    menu.level = &level;
    MakeDecoration(bar, "Gem", UiLayout::At({244.0f, 0.0f}, {50.0f, 50.0f}, LEFT), "UI/Gem");
    engine::UiText& gems =
        UiBuilder::CreateText(bar, "GemText", UiLayout::At({318.0f, 0.0f}, {96.0f, 64.0f}, LEFT), "", 34.0f);
    gems.wrap = false;
    gems.bold = true;
    menu.gemText = &gems;
}

void BuildCornerControls(GameObject& canvas, game::MainMenu& menu)
{
    menu.soundOnSprite = "UI/ButtonSoundOn";
    menu.soundOffSprite = "UI/ButtonSoundOff";
    engine::Button& sound = Clicking(MakeIconButton(canvas, "SoundButton", "UI/ButtonSoundOn", {-65.0f, -50.0f}, 92.0f,
                                                    OnMenu([](game::MainMenu& m) { m.ToggleSound(); }), {1.0f, 1.0f}));
    menu.soundIcon = sound.gameObject().GetComponent<engine::UiImage>();
    // The way into the level editor (it leaves the banner advert as it is).
    Clicking(MakeIconButton(canvas, "EditorButton", "UI/ButtonEditor", {-160.0f, -50.0f}, 80.0f,
                            [] { game::LevelEditorMenu::OpenLevelEditor(); }, {1.0f, 1.0f}));
}

void BuildMiddle(GameObject& canvas)
{
    MakeDecoration(canvas, "Logo", UiLayout::At({0.0f, 205.0f}, {480.0f, 164.0f}), "UI/Logo");
    Clicking(MakeIconButton(canvas, "PlayButton", "UI/ButtonPlay", {0.0f, -100.0f}, 200.0f,
                            OnMenu([](game::MainMenu& m) { m.StartGame(); })));
    Clicking(MakeIconButton(canvas, "MapButton", "UI/ButtonMap", {-215.0f, -115.0f}, 130.0f,
                            OnMenu([](game::MainMenu& m) { m.MapSelect(); })));
    engine::Button& shop = Clicking(MakeIconButton(canvas, "ShopButton", "UI/ButtonShop", {215.0f, -115.0f}, 130.0f,
                                                   OnMenu([](game::MainMenu& m) { m.OpenShop(); })));
    // The bottom banner advert shows while the shop is open.
    shop.onClick.push_back(OnMenu([](game::MainMenu& m) { m.ShowAdmobBanner(true); }));
}

// The machine at the left: a control that takes the gems, its ready badge and its display below.
void BuildGemMachine(GameObject& canvas, game::MainMenu& menu)
{
    engine::Button& machine = Clicking(MakeIconButton(canvas, "GemMachine", "UI/GemMachine", {150.0f, -75.0f}, 0.0f,
                                                      OnMenu([](game::MainMenu& m) { m.TakeGem(); }), LEFT));
    machine.gameObject().GetComponent<engine::RectTransform>()->SetSize({200.0f, 250.0f});
    GameObject& badge =
        MakeDecoration(machine.gameObject(), "GemReady", UiLayout::At({72.0f, 92.0f}, {96.0f, 96.0f}), "UI/GemReady")
            .gameObject();
    badge.SetActive(false);
    menu.gemImage = &badge;

    GameObject& pill = MakeDecoration(canvas, "GemMachineDisplay",
                                      UiLayout::At({150.0f, -242.0f}, {210.0f, 66.0f}, LEFT), "UI/PanelDark")
                           .gameObject();
    engine::UiText& text = UiBuilder::CreateText(pill, "GemMachineText", UiLayout::Fill(6.0f), "", 36.0f, GOLD_INK);
    text.bold = true;
    menu.gemMachineText = &text;
}

// A hint bubble with a hand under it pointing down at what it is about,
// hidden; it pops open when shown and lets presses through.
GameObject& BuildHint(GameObject& canvas, const std::string& name, const std::string& message, const UiLayout& at)
{
    GameObject& root = UiBuilder::CreateRect(canvas, name, at).gameObject();
    auto& fade = root.AddComponent<engine::CanvasGroup>();
    fade.blocksRaycasts = false;
    GameObject& bubble = MakeDecoration(root, "Bubble", UiLayout::Fill(), "UI/Panel").gameObject();
    MakePanelText(bubble, "Message", message, {0.0f, 0.0f}, at.size - Vec2{28.0f, 16.0f}, 28.0f).bold = true;
    MakeDecoration(root, "Hand", UiLayout::At({0.0f, -at.size.y * 0.5f - 36.0f}, {80.0f, 80.0f}), "UI/PointerDown");
    auto& pop = root.AddComponent<game::DialogAnimation>();
    pop.panel = &root;
    pop.fade = &fade;
    root.SetActive(false);
    return root;
}

void BuildHints(GameObject& canvas, game::MainMenu& menu)
{
    // Above the machine, pointing down at it; its animation reports the end of each showing.
    GameObject& remind = BuildHint(canvas, "TakeGemReminder", "Free gems!\nTap the machine.",
                                   UiLayout::At({160.0f, 180.0f}, {320.0f, 90.0f}, LEFT));
    remind.AddComponent<engine::Animator>("anim/gem_reminder");
    menu.takeGemEvent = &remind.AddComponent<game::GUIAnimationEvent>();

    // Above the shop button, pointing down at it.
    menu.openShopReminder =
        &BuildHint(canvas, "OpenShopReminder", "Open the shop!", UiLayout::At({215.0f, 62.0f}, {280.0f, 76.0f}));
}

// The selected character at the right, in its idle loop; it follows the shop's choice.
game::CharacterPreview& BuildCharacterPreview(GameObject& canvas)
{
    engine::UiImage& image =
        MakeDecoration(canvas, "CharacterPreview", UiLayout::At({-170.0f, -95.0f}, {220.0f, 220.0f}, {1.0f, 0.5f}),
                       Characters().front().portrait);
    auto& preview = image.gameObject().AddComponent<game::CharacterPreview>();
    preview.image = &image;
    for (const CharacterOffer& character : Characters())
    {
        preview.idleSheets.push_back(character.portrait);
    }
    return preview;
}

// The promotional banner: the downloaded picture, which opens its link when tapped, and a close button.
void BuildBannerDialog(GameObject& canvas, game::MainMenu& menu)
{
    DialogParts parts = MakeDialogPanel(canvas, "BannerDialog", "Featured", {880.0f, 520.0f});
    parts.panel.GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, -25.0f};
    auto& banner = parts.root.AddComponent<game::BannerDialog>();
    engine::Button& picture =
        UiBuilder::CreateButton(parts.panel, "Picture", UiLayout::At({0.0f, -22.0f}, {800.0f, 420.0f}), "");
    auto* image = picture.gameObject().GetComponent<engine::UiImage>();
    image->type = engine::UiImage::Type::SIMPLE;
    image->preserveAspect = true;
    banner.image = image;
    picture.onClick.push_back([b = &banner] { b->OpenUrl(); });
    engine::Button& close = Clicking(
        MakeIconButton(parts.panel, "Close", "UI/ButtonClose", {-22.0f, -22.0f}, 84.0f, nullptr, {1.0f, 1.0f}));
    close.onClick.push_back([a = parts.root.GetComponent<game::DialogAnimation>()] { a->CloseAnimated(); });
    menu.banner = &banner;
}

void BuildMenuObject(engine::Runtime& rt, GameObject& object, game::MainMenu& menu)
{
    // The menu's own source clicks; the music and the effects have theirs.
    AddSound(object, "sound/button_click");
    menu.bgm = &AddSound(rt.CreateObject("Music", &object), "sound/music_menu", true);
    menu.sfx = &rt.CreateObject("Sfx", &object).AddComponent<engine::AudioSource>();
    menu.purchaseSFX = "sound/purchase";
    menu.gemSFX = "sound/gem";
}
} // namespace

std::function<void()> OnMenu(std::function<void(game::MainMenu&)> action)
{
    return [action = std::move(action)] {
        if (game::MainMenu* menu = game::MainMenu::instance)
        {
            action(*menu);
        }
    };
}

engine::Button& Clicking(engine::Button& button)
{
    button.onClick.insert(button.onClick.begin(), OnMenu([](game::MainMenu& m) { m.PlayButtonSFX(); }));
    return button;
}

void BuildMainMenuScene(engine::Runtime& rt)
{
    MakeCamera(rt);
    MakeBackground(rt, "Background/Level1/lv1");

    GameObject& menuObject = rt.CreateObject("MainMenu");
    auto& menu = menuObject.AddComponent<game::MainMenu>();
    BuildMenuObject(rt, menuObject, menu);

    engine::Canvas& canvas = UiBuilder::CreateCanvas(rt, "MenuCanvas", MENU_SORT_ORDER);
    GameObject& c = canvas.gameObject();
    c.SetLayer(LAYER_UI);
    BuildTopBar(c, menu);
    BuildCornerControls(c, menu);
    BuildMiddle(c);
    BuildGemMachine(c, menu);
    game::CharacterPreview& preview = BuildCharacterPreview(c);
    BuildHints(c, menu);
    // Dialogs last: they draw over the menu.
    game::CharacterGroup& characters = BuildShopDialog(c, menu);
    characters.onSelected.push_back([p = &preview](int id) { p->Show(id); });
    // The banner over the shop too: it comes when its download ends.
    BuildBannerDialog(c, menu);
    menu.toast = &MakeToast(c);
    // The back key closes the dialog in front; with none open it asks before quitting.
    game::Alert& quit = MakeAlert(c, "QuitAlert", "Quarrapin", "Yes", "No");
    c.AddComponent<game::BackKey>().otherwise = [a = &quit] {
        a->Open("Quit ?", [] { engine::Runtime::Current().RequestQuit(); });
    };
}

} // namespace content
