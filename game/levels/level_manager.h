#pragma once
// The level manager: the built-in levels and progression between them.
// Only the statics that outlive a scene are declared so far.

namespace game
{

class LevelManager
{
  public:
    // Number of built-in levels.
    static constexpr int maxLevel = 90;
};

} // namespace game
