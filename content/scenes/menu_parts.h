#pragma once
// Pieces of the main-menu scene built in files of their own: the shop
// dialog, and the way every menu control reaches the menu.
#include <functional>

namespace engine
{
class Button;
class GameObject;
} // namespace engine

namespace game
{
class CharacterGroup;
class MainMenu;
} // namespace game

namespace content
{

// Sort order of the menu's canvas (the adverts' canvas is above it).
inline constexpr int MENU_SORT_ORDER = 10;

// A click action that runs `action` on the scene's menu (nothing once it is gone).
std::function<void()> OnMenu(std::function<void(game::MainMenu&)> action);
// Makes the button click before its other actions.
engine::Button& Clicking(engine::Button& button);

// The character shop with its characters and gem tabs, closed, under the
// menu's canvas; the menu gets its shop dialog, gem tab and shop gem text.
// Returns the group of the characters' entries.
game::CharacterGroup& BuildShopDialog(engine::GameObject& canvas, game::MainMenu& menu);

} // namespace content
