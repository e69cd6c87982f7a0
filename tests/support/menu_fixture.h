#pragma once
// The main menu loaded in a test, at a fixed local time on the harness's
// clock: its widgets by name, clicks on them, the menu itself and the
// shop's character entries.
#include "engine/store/clock.h"
#include "tests/support/app_harness.h"

#include <string>

namespace engine
{
class GameObject;
}

namespace game
{
class CharacterEntry;
class MainMenu;
} // namespace game

namespace testing_support
{

class MenuScene
{
  public:
    // The harness's clock reads this when the fixture is made.
    static const engine::LocalDateTime START_TIME;

    explicit MenuScene(AppHarness& harness);

    // Marks the menu tutorial as already seen (a later visit).
    void TutorialSeen();
    // The machine's stored target, this many seconds from now.
    void SetTargetIn(long long seconds);
    // Loads "MainMenu" and runs its first frame.
    void Open();

    game::MainMenu& menu() const;
    // A widget of the menu's canvas (its dialogs included) by name, or by a
    // path of names ("Character1/Buy"); fails the test when missing.
    engine::GameObject& Widget(const std::string& name) const;
    bool Shown(const std::string& name) const;
    std::string Text(const std::string& name) const;
    // Clicks the widget, then steps `frames` frames.
    void Click(const std::string& name, int frames = 3);
    // Opens the shop with its button and lets its opening animation finish.
    void OpenShop();
    // The shop's entry of character `id` (nullptr, failing the test, when missing).
    game::CharacterEntry* Entry(int id) const;
    engine::LocalDateTime Now() const;

    AppHarness& h;
};

} // namespace testing_support
