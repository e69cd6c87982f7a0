#include "game/ui/tutorial_dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/gameplay/game_manager.h"

namespace game
{

void TutorialDialog::Finish()
{
    if (GameManager::instance)
    {
        GameManager::instance->StartGame();
    }
    engine::Destroy(&gameObject());
}

} // namespace game
