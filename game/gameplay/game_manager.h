#pragma once
// The game manager: the state machine of one play of a level.
// Only the statics that outlive a scene are declared so far.

namespace game
{

class GameManager
{
  public:
    // Set when lives were bought with a gem; the next play shows the information dialog.
    static inline bool isPaidLives = false;
    static inline bool isShowTutorial = false;
};

} // namespace game
