/*
 * Hands each press of the back key to one receiver: the front dialog, or else the scene's action.
 */
#include "game/ui/back_key.h"

#include "engine/input/input.h"
#include "game/ui/dialog.h"

namespace game
{

void BackKey::Update()
{
    if (!engine::Input::UseBackKey())
    {
        return;
    }
    if (Dialog* front = Dialog::Front())
    {
        front->Back();
    }
    else if (otherwise)
    {
        otherwise();
    }
}

} // namespace game
