#pragma once
// The item palette (the door, the treasure), the same for every level set.
#include "game/editor/palette_dialog.h"

namespace game
{

class ItemDialog : public PaletteDialog
{
  public:
    void Start() override;
};

} // namespace game
