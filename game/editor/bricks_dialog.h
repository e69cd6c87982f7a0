#pragma once
// The brick palette of the current level set.
#include "game/editor/palette_dialog.h"

namespace game
{

class BricksDialog : public PaletteDialog
{
  public:
    void Reload(int level);
    void Start() override;

  private:
    void Load(int level);
};

} // namespace game
