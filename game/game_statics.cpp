#include "game/game_statics.h"

namespace game
{

void ResetGameStatics()
{
}

} // namespace game
