#include "game/ui/alert.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_text.h"

namespace game
{

void Alert::Open(const std::string& question, std::function<void()> confirmAction)
{
    if (auto* text = content.get())
    {
        text->text = question;
    }
    action = std::move(confirmAction);
    gameObject().SetActive(true);
}

void Alert::Confirm()
{
    if (action)
    {
        // Copied: the action may open this alert again with another action.
        auto run = action;
        run();
    }
    Close();
}

} // namespace game
