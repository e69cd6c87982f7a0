#pragma once
// A chest in a door's room: it shows its level's number within its set of
// 30 ("05"), the stars earned there, and starts the level when tapped. A
// level beyond the highest one shows three unearned stars and its button
// does not work.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <string>
#include <vector>

namespace engine
{
class Button;
class UiImage;
class UiText;
} // namespace engine

namespace game
{

class LargeChest : public engine::Behaviour
{
  public:
    // Template configuration.
    int level = 0;
    // Three images with the earned-star picture.
    std::vector<engine::Ref<engine::UiImage>> stars;
    std::string disableStar;
    engine::Ref<engine::UiText> levelText;
    // The chest's own button (its object's when none).
    engine::Ref<engine::Button> button;

    // Bound to the chest's button.
    void Play();
    // Stars from `star` on take the unearned picture.
    void SetStars(int star);

    void Start() override;
};

} // namespace game
