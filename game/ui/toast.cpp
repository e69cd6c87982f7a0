#include "game/ui/toast.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_text.h"

namespace game
{

void Toast::Show(const std::string& text)
{
    if (auto* m = message.get())
    {
        m->text = text;
    }
    gameObject().SetActive(true);
}

void Toast::Hide()
{
    if (auto* m = message.get())
    {
        m->text.clear();
    }
    gameObject().SetActive(false);
}

bool Toast::isShown() const
{
    return gameObject().activeInHierarchy();
}

std::string Toast::text() const
{
    auto* m = message.get();
    return m ? m->text : std::string();
}

} // namespace game
