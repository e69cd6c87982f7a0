#pragma once
// The base of every widget the pointer works: button, toggle, input field.
// It is interactable or not, and shows its state on its target graphic:
// normal, highlighted (the mouse over it), pressed, or disabled (not
// interactable, itself or through a canvas group above). The look is a
// colour tint, a sprite swap (an unearned star: the disabled sprite), or
// nothing.
//
// The look follows the state as it changes (a press, a release, the mouse
// coming or going, interactable set, a canvas group above locked or freed,
// the selectable going live), not by a check every frame.
//
// The event system selects the interactable selectable a press lands on
// (and deselects the one before); an input field takes the keyboard focus
// that way.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "engine/ui/pointer_event.h"

#include <string>

namespace engine
{

class Graphic;

class Selectable : public Behaviour, public PointerPressHandler
{
  public:
    enum class Transition
    {
        NONE,
        COLOR_TINT,
        SPRITE_SWAP
    };
    enum class State
    {
        NORMAL,
        HIGHLIGHTED,
        PRESSED,
        DISABLED
    };
    struct ColorBlock
    {
        Color normalColor = Color::White();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };
    // Sprites for a target UiImage per state; empty keeps the image's own sprite.
    struct SpriteState
    {
        std::string highlightedSprite;
        std::string pressedSprite;
        std::string disabledSprite;
    };

    Transition transition = Transition::COLOR_TINT;
    ColorBlock colors;
    SpriteState spriteState;
    // What shows the state; none means the first graphic on its own object.
    Ref<Graphic> targetGraphic;

    // Its own switch (on by default); a change shows at once.
    bool interactable() const
    {
        return interactable_;
    }
    void SetInteractable(bool interactable);
    // Interactable, active and enabled, and no canvas group above locks it.
    bool IsInteractable() const;
    State currentState() const;
    bool isPressed() const
    {
        return pressCount_ > 0;
    }
    bool isHovered() const
    {
        return hovered_;
    }
    bool isSelected() const
    {
        return selected_;
    }
    Graphic* graphic() const;

    // Puts the state's look on the target graphic. Every change of state
    // calls it; call it after changing the look's own fields (transition,
    // colours, sprites, target graphic) once the selectable is live.
    void UpdateLook();

    void OnPointerPress(const PointerEvent& event) override;
    void OnPointerRelease(const PointerEvent& event) override;

    // The event system selected or deselected it.
    virtual void OnSelect()
    {
    }
    virtual void OnDeselect()
    {
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class EventSystem;
    friend class UiFocus;
    void SetHovered(bool hovered);
    void SetSelected(bool selected);

    bool interactable_ = true;
    int pressCount_ = 0;
    bool hovered_ = false;
    bool selected_ = false;
};

} // namespace engine
