#pragma once
// A trap palette entry. Besides the generic creation it offers the trap's
// own: a placed object named "Traps/" + the template's name at scale 1,
// without the template's conversion, with a trigger box of `size` when that
// is longer than 0.2.
#include "engine/core/vec.h"
#include "game/editor/level_object_entry.h"

namespace game
{

class TrapEntry : public LevelObjectEntry
{
  public:
    // Entry template configuration.
    engine::Vec2 size;

    LevelObjectController* CreateTrap();
};

} // namespace game
