#pragma once
// The stars earned over every level, out of all there are ("214 / 270"): the
// ending's count.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine
{
class UiText;
}

namespace game
{

class StarTotal : public engine::Behaviour
{
  public:
    // Template configuration.
    engine::Ref<engine::UiText> text;

    static int Earned();

    void OnEnable() override;
};

} // namespace game
