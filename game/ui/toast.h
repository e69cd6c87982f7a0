#pragma once
// A short message over the screen; its pill grows upwards for a message of
// more than one line. Something else hides it again: the toast's timer
// (ToastTimer) or a control.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <string>

namespace engine
{
class UiText;
}

namespace game
{

class Toast : public engine::Behaviour
{
  public:
    // Scene configuration.
    engine::Ref<engine::UiText> message;

    void Show(const std::string& text);
    void Hide();
    bool isShown() const;
    // The text shown ("" when there is no message widget).
    std::string text() const;

  private:
    void FitText();

    // The pill's height as the scene made it: the least it shows (negative: not yet read).
    float baseHeight = -1.0f;
};

} // namespace game
