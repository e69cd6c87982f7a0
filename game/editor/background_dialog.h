#pragma once
// The background palette of the current level set.
#include "game/editor/palette_dialog.h"

namespace game
{

class BackgroundDialog : public PaletteDialog
{
  public:
    // Fills the list with the set's backgrounds (and applies none).
    void Load(int level);
    // Refills it for another set and applies that set's first background.
    void Reload(int level);
    void Start() override;
};

} // namespace game
