#pragma once
// A small chest on the map's trail, one per level: the stars earned there,
// or a locked chest while the level is beyond the highest one. It is only
// a marker; nothing happens when it is tapped.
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

class SmallChest : public engine::Behaviour
{
  public:
    // Scene configuration.
    int level = 0;
    // Three star images; star i shows while i is below the stars earned.
    std::vector<engine::Ref<engine::UiImage>> stars;
    // The chest's own picture while the level is locked.
    std::string disableChest;

    void SetStars(int star);

    void Start() override;
};

} // namespace game
