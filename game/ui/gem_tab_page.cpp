/*
 * Mirrors the main menu's last gem machine reading into the tab's text and take button each frame,
 * so the tab never reads the clock itself.
 */
#include "game/ui/gem_tab_page.h"

#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "game/ui/main_menu.h"

#include <string>

namespace game
{

void GemTabPage::Update()
{
    // Without a menu both controls keep what they last showed.
    MainMenu* menu = MainMenu::instance;
    if (!menu)
    {
        return;
    }
    const GemMachine::Reading& machine = menu->machine();
    if (auto* t = machineState.get())
    {
        if (machine.ready)
        {
            t->text = machine.count == 1 ? "1 gem is ready in the machine!"
                                         : std::to_string(machine.count) + " gems are ready in the machine!";
        }
        else
        {
            t->text = "Next gem in " + machine.NextGemText();
        }
    }
    if (auto* b = takeButton.get())
    {
        b->SetInteractable(machine.ready);
    }
}

} // namespace game
