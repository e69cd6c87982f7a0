#pragma once
// Chooses the level set whose bricks and backgrounds the palettes offer;
// the current set's button carries a mark.
#include "engine/core/ref.h"
#include "game/ui/dialog.h"

#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{

class BackgroundDialog;
class BricksDialog;

class LevelSelectorDialog : public Dialog
{
  public:
    // Scene configuration.
    engine::Ref<BackgroundDialog> backgroundDialog;
    engine::Ref<BricksDialog> brickDialog;
    // The mark on each set's button, set 1 first.
    std::vector<engine::Ref<engine::GameObject>> marks;

    void SelectLevel(int level);

    void OnEnable() override;

  private:
    void ShowMark();
};

} // namespace game
