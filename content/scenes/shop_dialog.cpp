// The character shop of the main menu: a dialog with two tabs. The
// characters tab has a card per playable character (picture, name, price,
// a buy or select button and a tick on the selected one); the gem tab says
// where gems come from and shows the gem machine, with a button that takes
// its gems.
#include "content/catalogues/characters.h"
#include "content/scenes/menu_parts.h"
#include "content/scenes/ui_parts.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ui/character_entry.h"
#include "game/ui/character_group.h"
#include "game/ui/dialog_animation.h"
#include "game/ui/gem_tab_page.h"
#include "game/ui/main_menu.h"
#include "game/ui/shop_panel.h"
#include "game/ui/tab.h"
#include "game/ui/tab_group.h"

namespace content
{
namespace
{
using engine::GameObject;
using engine::UiBuilder;
using engine::UiLayout;
using engine::Vec2;

constexpr Vec2 PANEL_SIZE{1000.0f, 540.0f};
// Lowered a little, so the title ribbon clears the top banner advert.
constexpr float PANEL_Y = -25.0f;
constexpr float TAB_Y = 170.0f;

// A tab head: the inactive backing, the active look over it, an icon and a label.
game::Tab& BuildTab(GameObject& panel, game::TabGroup& group, const std::string& name, const std::string& label,
                    const std::string& icon, float x, GameObject& page)
{
    engine::Button& head =
        Clicking(UiBuilder::CreateButton(panel, name, UiLayout::At({x, TAB_Y}, {250.0f, 72.0f}), "UI/TabInactive"));
    GameObject& h = head.gameObject();
    engine::UiImage& active = MakeDecoration(h, "Active", UiLayout::Fill(), "UI/Tab");
    engine::UiImage& iconImage = MakeDecoration(h, "Icon", UiLayout::At({-86.0f, 0.0f}, {54.0f, 54.0f}), icon);
    engine::UiText& text = MakePanelText(h, "Label", label, {26.0f, 0.0f}, {180.0f, 60.0f}, 30.0f);
    text.bold = true;
    text.wrap = false;

    auto& tab = h.AddComponent<game::Tab>();
    tab.group = &group;
    tab.content = &page;
    tab.tabImage = &active;
    tab.tabIcon = &iconImage;
    tab.enableSprite = icon;
    tab.disableSprite = icon;
    head.onClick.push_back([t = &tab] { t->Active(); });
    return tab;
}

void BuildCard(GameObject& page, game::CharacterGroup& group, const CharacterOffer& character, float x)
{
    engine::UiImage& card = MakeDecoration(page, "Character" + std::to_string(character.id),
                                           UiLayout::At({x, 0.0f}, {260.0f, 360.0f}), "UI/Card");
    GameObject& c = card.gameObject();
    MakeDecoration(c, "Portrait", UiLayout::At({0.0f, 78.0f}, {170.0f, 170.0f}), character.portrait);
    MakePanelText(c, "Name", character.name, {0.0f, -22.0f}, {240.0f, 44.0f}, 34.0f).bold = true;

    // The price with its gem: hiding the price hides the gem too.
    engine::UiText& cost = MakePanelText(c, "Cost", "", {18.0f, -68.0f}, {100.0f, 40.0f}, 32.0f);
    cost.bold = true;
    cost.alignment = engine::TextStyle::Align::LEFT;
    MakeDecoration(cost.gameObject(), "Gem", UiLayout::At({-26.0f, 0.0f}, {40.0f, 40.0f}), "UI/Gem")
        .rectTransform()
        ->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});

    engine::Button& button = Clicking(UiBuilder::CreateButton(c, "Buy", UiLayout::At({0.0f, -130.0f}, {200.0f, 68.0f}),
                                                              "UI/ButtonWideGreen", "Buy", 32.0f));
    engine::GameObject& tick =
        MakeDecoration(c, "Selected", UiLayout::At({100.0f, 150.0f}, {64.0f, 64.0f}), "UI/Check").gameObject();
    tick.SetActive(false);

    auto& entry = c.AddComponent<game::CharacterEntry>();
    entry.id = character.id;
    entry.cost = character.cost;
    entry.buyButton = &button;
    entry.buttonText = button.gameObject().transform().Find("Text")->gameObject().GetComponent<engine::UiText>();
    entry.costText = &cost;
    entry.group = &group;
    entry.selectedMark = &tick;
    button.onClick.push_back([e = &entry] { e->Buy(); });
}

GameObject& BuildGemsPage(GameObject& panel)
{
    GameObject& page =
        UiBuilder::CreateRect(panel, "GemsPage", UiLayout::At({0.0f, -62.0f}, {940.0f, 375.0f})).gameObject();
    MakeDecoration(page, "Gem", UiLayout::At({-330.0f, 30.0f}, {190.0f, 190.0f}), "UI/Gem");
    engine::UiText& about = MakePanelText(page, "About",
                                          "Gems refill your lives and buy new characters.\n"
                                          "The gem machine on the menu makes a free gem every hour, up to five. "
                                          "Come back and take them!",
                                          {110.0f, 75.0f}, {620.0f, 190.0f}, 30.0f);
    about.alignment = engine::TextStyle::Align::LEFT;
    engine::UiText& state = MakePanelText(page, "MachineState", "", {110.0f, -50.0f}, {620.0f, 50.0f}, 34.0f);
    state.bold = true;
    state.alignment = engine::TextStyle::Align::LEFT;
    engine::Button& take = Clicking(UiBuilder::CreateButton(
        page, "TakeGems", UiLayout::At({-70.0f, -135.0f}, {260.0f, 80.0f}), "UI/ButtonWideGreen", "Take gems", 32.0f));
    take.onClick.push_back(OnMenu([](game::MainMenu& m) { m.TakeGem(); }));
    auto& info = page.AddComponent<game::GemTabPage>();
    info.machineState = &state;
    info.takeButton = &take;
    return page;
}
} // namespace

game::CharacterGroup& BuildShopDialog(GameObject& canvas, game::MainMenu& menu)
{
    DialogParts shop = MakeDialogPanel(canvas, "ShopDialog", "Shop", PANEL_SIZE);
    shop.panel.GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, PANEL_Y};
    menu.shopDialog = &shop.root.AddComponent<game::ShopPanel>();
    GameObject& panel = shop.panel;

    engine::Button& close =
        Clicking(MakeIconButton(panel, "Close", "UI/ButtonClose", {-22.0f, -22.0f}, 84.0f, nullptr, {1.0f, 1.0f}));
    close.onClick.push_back([a = shop.root.GetComponent<game::DialogAnimation>()] { a->CloseAnimated(); });
    // The bottom banner advert shows while the shop is open.
    close.onClick.push_back(OnMenu([](game::MainMenu& m) { m.ShowAdmobBanner(false); }));
    // The back key closes the shop as its close button does, the banner with it.
    menu.shopDialog->onBack = [c = &close] { c->Press(); };

    // The gems owned, at the right of the tab row.
    engine::UiImage& pill =
        MakeDecoration(panel, "Gems", UiLayout::At({330.0f, TAB_Y}, {180.0f, 64.0f}), "UI/PanelDark");
    MakeDecoration(pill.gameObject(), "Gem", UiLayout::At({-52.0f, 0.0f}, {46.0f, 46.0f}), "UI/Gem");
    engine::UiText& gems =
        UiBuilder::CreateText(pill.gameObject(), "GemText", UiLayout::At({22.0f, 0.0f}, {100.0f, 56.0f}), "", 36.0f);
    gems.bold = true;
    menu.shopGemText = &gems;

    GameObject& characters =
        UiBuilder::CreateRect(panel, "CharactersPage", UiLayout::At({0.0f, -62.0f}, {940.0f, 375.0f})).gameObject();
    auto& group = characters.AddComponent<game::CharacterGroup>();
    const auto& offers = Characters();
    for (size_t i = 0; i < offers.size(); ++i)
    {
        float x = (static_cast<float>(i) - static_cast<float>(offers.size() - 1) * 0.5f) * 300.0f;
        BuildCard(characters, group, offers[i], x);
    }
    GameObject& gemsPage = BuildGemsPage(panel);

    auto& tabs = panel.AddComponent<game::TabGroup>();
    game::Tab& charactersTab =
        BuildTab(panel, tabs, "CharactersTab", "Characters", offers.front().portrait, -325.0f, characters);
    menu.gemTab = &BuildTab(panel, tabs, "GemsTab", "Gems", "UI/Gem", -60.0f, gemsPage);
    // The shop opens on its characters, unless the menu asks for the gem tab.
    menu.gemTab->Disable();
    charactersTab.Disable();
    tabs.Active(&charactersTab);
    return group;
}

} // namespace content
