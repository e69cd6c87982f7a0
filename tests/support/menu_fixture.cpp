/*
 * Works the main menu through the harness: the clock is set on construction, Open loads the scene,
 * and widgets are then looked up by name for each query or click. Calls that prepare stored state,
 * such as TutorialSeen, belong before Open when the menu should find it on loading.
 */
#include "tests/support/menu_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/ui_text.h"
#include "game/levels/scenes.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"
#include "game/ui/character_entry.h"
#include "game/ui/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support
{

const engine::LocalDateTime MenuScene::START_TIME = *engine::LocalDateTime::FromFields(2026, 3, 14, 12, 0, 0);

MenuScene::MenuScene(AppHarness& harness) : h(harness)
{
    h.clock().Set(START_TIME);
}

void MenuScene::TutorialSeen()
{
    h.app().store().SetInt(game::Strings::SHOW_MENU_TUTORIAL, 1);
}

// Counted from the harness's clock, not the real one; a negative number puts the target in the
// past.
void MenuScene::SetTargetIn(long long seconds)
{
    game::Attributes::diamonMachineTime(Now().AddSeconds(seconds));
}

void MenuScene::Open()
{
    h.LoadScene(game::Scenes::MAIN_MENU);
    h.Step();
}

game::MainMenu& MenuScene::menu() const
{
    EXPECT_NE(game::MainMenu::instance, nullptr);
    return *game::MainMenu::instance;
}

engine::GameObject& MenuScene::Widget(const std::string& name) const
{
    engine::GameObject* canvas = h.runtime().Find("MenuCanvas");
    // "Card/Button": the first "Button" below the first "Card".
    engine::GameObject* w = canvas;
    // For "Character1/Buy" the first pass takes characters 0 to 9 and sets begin to 11. The second
    // finds no slash, so end becomes the length, 14, and begin 15 ends the loop. A missing step
    // ends it early with null.
    for (size_t begin = 0; w && begin <= name.size();)
    {
        size_t end = std::min(name.find('/', begin), name.size());
        w = AppHarness::FindWidget(*w, name.substr(begin, end - begin));
        begin = end + 1;
    }
    EXPECT_NE(w, nullptr) << name;
    // A missing widget has failed the test; the canvas (or the menu) stands in so the test can go on.
    return w ? *w : (canvas ? *canvas : menu().gameObject());
}

// False also when only a parent is hidden, such as a closed dialog.
bool MenuScene::Shown(const std::string& name) const
{
    return Widget(name).activeInHierarchy();
}

std::string MenuScene::Text(const std::string& name) const
{
    auto* text = Widget(name).GetComponent<engine::UiText>();
    EXPECT_NE(text, nullptr) << name << " has no text";
    return text ? text->text : std::string();
}

void MenuScene::Click(const std::string& name, int frames)
{
    h.ClickWidget(Widget(name));
    h.Step(frames);
}

void MenuScene::OpenShop()
{
    Click("ShopButton", 20);
}

game::CharacterEntry* MenuScene::Entry(int id) const
{
    // Entry(1) looks for "Character1". Widget never returns null, so a missing entry shows up as a
    // missing component.
    auto* entry = Widget("Character" + std::to_string(id)).GetComponent<game::CharacterEntry>();
    EXPECT_NE(entry, nullptr) << id;
    return entry;
}

engine::LocalDateTime MenuScene::Now() const
{
    return h.clock().Now();
}

} // namespace testing_support
