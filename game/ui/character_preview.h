#pragma once
// The selected character standing on the main menu in its idle loop: it
// changes as soon as the shop selects another one.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <string>
#include <vector>

namespace engine
{
class UiImage;
}

namespace game
{

class CharacterPreview : public engine::Behaviour
{
  public:
    // Scene configuration: the image, and each character's idle sheet by id.
    engine::Ref<engine::UiImage> image;
    std::vector<std::string> idleSheets;
    float framesPerSecond = 6.0f;

    // Shows character `id` (an id without a sheet keeps what is shown).
    void Show(int id);

    // Shows the stored choice.
    void Start() override;
    void Update() override;

  private:
    float time = 0.0f;
    int frames = 1;
};

} // namespace game
