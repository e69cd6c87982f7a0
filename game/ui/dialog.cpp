#include "game/ui/dialog.h"

#include "engine/core/game_object.h"

namespace game
{

void Dialog::Open()
{
    gameObject().SetActive(true);
}

void Dialog::Close()
{
    gameObject().SetActive(false);
}

bool Dialog::isOpen() const
{
    return gameObject().activeInHierarchy();
}

} // namespace game
