#pragma once
// Hides its object's toast a while after it was shown, fading it out over
// the last moments; a new message starts the wait again.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <string>

namespace engine
{
class CanvasGroup;
}

namespace game
{

class Toast;

class ToastTimer : public engine::Behaviour
{
  public:
    // Scene configuration.
    engine::Ref<Toast> toast;
    engine::Ref<engine::CanvasGroup> fade;
    float seconds = 2.0f;
    float fadeSeconds = 0.3f;

    void OnEnable() override;
    void Update() override;

  private:
    void Restart();
    float shownFor = 0.0f;
    std::string lastText;
};

} // namespace game
