#pragma once
// The level-complete dialog: its title names the level and it lights one
// to three stars.
#include "engine/core/ref.h"
#include "game/ui/dialog.h"

#include <string>
#include <vector>

namespace engine
{
class Selectable;
class UiText;
} // namespace engine

namespace game
{

class LCDialog : public Dialog
{
  public:
    // Scene configuration: the three stars, first to third (an unearned
    // star is not interactable and shows its disabled look), and the title.
    std::vector<engine::Ref<engine::Selectable>> stars;
    engine::Ref<engine::UiText> title;

    // Lights the first `star` of the three stars.
    void SetStars(int star);
    void OnEnable() override;

    // "{0}" in `format` replaced by `value`, as the title is composed.
    static std::string Format(const std::string& format, const std::string& value);

  private:
    bool titled = false;
};

} // namespace game
