#include "game/game_statics.h"

#include "game/ads/admob_controller.h"

namespace game
{

void ResetGameStatics()
{
    AdmobController::instance = nullptr;
}

} // namespace game
