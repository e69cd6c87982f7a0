/*
 * Flips the area's own active flag; without an area it does nothing.
 */
#include "game/editor/toolbox.h"

#include "engine/core/game_object.h"

namespace game
{

void Toolbox::Toogle()
{
    if (engine::GameObject* area = toolbox.get())
    {
        area->SetActive(!area->activeSelf());
    }
}

} // namespace game
