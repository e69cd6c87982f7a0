#pragma once
// A stand-alone stepper that shows a factor such as 1.0x and steps it
// between its bounds. Nothing in the editor follows its value.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <functional>

namespace engine
{
class UiText;
}

namespace game
{

class ScaleBox : public engine::Behaviour
{
  public:
    // Scene configuration.
    float step = 0.2f;
    float min = 0.2f;
    float max = 2.0f;
    engine::Ref<engine::UiText> text;
    std::function<void()> valueChangeListener;

    float value() const
    {
        return value_;
    }
    void Increase();
    void Decrease();

    void Start() override;

  private:
    void SetValue(float v);
    float value_ = 1.0f;
};

} // namespace game
