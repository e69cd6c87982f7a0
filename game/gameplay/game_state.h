#pragma once
// The state of one play of a level. GameManager::State names the same
// enumeration; it lives here so level objects can name it without the
// game manager's header.
#include <cstdint>

namespace game
{

enum class GameState : int32_t
{
    START = 0,
    PLAYING = 1,
    PAUSE = 2,
    GAMEOVER = 3,
    TUTORIAL = 4,
    NOT_AVAILABLE = 5
};

} // namespace game
