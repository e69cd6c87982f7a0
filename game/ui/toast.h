#pragma once
// A one-line message over the screen. Something else hides it again: the
// toast's timer (ToastTimer) or a control.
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
};

} // namespace game
