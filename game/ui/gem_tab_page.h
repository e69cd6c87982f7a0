#pragma once
// The shop's gem tab: where gems come from, and the gem machine's state as
// the menu reads it, with a control that takes the gems while some are ready.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine
{
class Button;
class UiText;
} // namespace engine

namespace game
{

class GemTabPage : public engine::Behaviour
{
  public:
    // Scene configuration.
    engine::Ref<engine::UiText> machineState;
    engine::Ref<engine::Button> takeButton;

    void Update() override;
};

} // namespace game
