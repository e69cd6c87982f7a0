#pragma once
// The trap palette, the same for every level set.
#include "game/editor/palette_dialog.h"

namespace game
{

class TrapDialog : public PaletteDialog
{
  public:
    void Start() override;
};

} // namespace game
