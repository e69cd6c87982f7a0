#pragma once
// A brick palette entry. Besides the generic creation it offers the brick's
// own: a placed object from a fresh record entry at scale 1, without the
// template's conversion (its item and colliders stay, it gets no handle).
#include "game/editor/level_object_entry.h"

namespace game
{

class BrickEntry : public LevelObjectEntry
{
  public:
    LevelObjectController* CreateBrick();
};

} // namespace game
