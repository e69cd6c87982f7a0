#pragma once
// The level-complete dialog: its title names the level and it lights one
// to three stars.
#include "engine/core/ref.h"
#include "game/ui/dialog.h"

#include <vector>

namespace engine
{
class TextRenderer;
class UiElement;
} // namespace engine

namespace game
{

class LCDialog : public Dialog
{
  public:
    // Scene configuration: the three stars, first to third, and the title.
    std::vector<engine::Ref<engine::UiElement>> stars;
    engine::Ref<engine::TextRenderer> title;

    // Lights the first `star` stars; an unlit star is not interactable and looks grey.
    void SetStars(int star);
    void OnEnable() override;

  private:
    bool titled = false;
};

} // namespace game
