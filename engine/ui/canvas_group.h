#pragma once
// Fades, locks or lets rays through a whole branch of a canvas at once: a
// dialog that fades in, a panel whose controls are off while it animates.
#include "engine/core/component.h"

namespace engine
{

class CanvasGroup : public Component
{
  public:
    // Multiplies the alpha of every graphic below (and on) its object.
    float alpha = 1.0f;
    // Off: the selectables below are not interactable (and look disabled at once).
    bool interactable() const
    {
        return interactable_;
    }
    void SetInteractable(bool interactable);
    // Off: the pointer passes through the branch to what lies behind it.
    bool blocksRaycasts = true;

    // Turned on or off, it locks or frees the selectables below as `interactable` does.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowBelow();
    bool interactable_ = true;
};

} // namespace engine
