#pragma once
// The short pop of a dialog as it opens: its panel grows from a little
// smaller to its size with a slight overshoot while the dialog fades in.
// A control that only closes the dialog may close it animated instead: the
// panel shrinks and fades, then the dialog closes. (Code that closes a
// dialog closes it at once.)
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <functional>

namespace engine
{
class CanvasGroup;
class GameObject;
} // namespace engine

namespace game
{

class DialogAnimation : public engine::Behaviour
{
  public:
    // Scene configuration: what grows (the panel) and what fades (the whole dialog).
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::CanvasGroup> fade;
    float seconds = 0.22f;
    float startScale = 0.7f;
    float closeSeconds = 0.15f;

    // How far the opening (or the closing) has come, 0 to 1.
    float progress() const;
    // Shrinks and fades the dialog, then closes it (its Dialog, else its
    // object) and runs `then`. Its controls are off meanwhile.
    void CloseAnimated(std::function<void()> then = nullptr);
    bool isClosing() const
    {
        return closing;
    }

    void OnEnable() override;
    void Update() override;

  private:
    void Apply();
    void FinishClosing();
    float elapsed = 0.0f;
    bool closing = false;
    std::function<void()> afterClose;
};

} // namespace game
