/*
 * Derives one visual state from the interactable switch, the press count and the hover flag, and
 * paints it on a graphic. The interactable and hover setters and the press handlers change their
 * own field first, then call UpdateLook, which works the state out afresh through currentState and
 * IsInteractable. Selection is tracked apart and does not alter the look.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_image.h"

namespace engine
{

void Selectable::SetInteractable(bool interactable)
{
    if (interactable_ == interactable)
    {
        return;
    }
    interactable_ = interactable;
    UpdateLook();
}

bool Selectable::IsInteractable() const
{
    if (!interactable_ || !isActiveAndEnabled())
    {
        return false;
    }
    // The walk starts at the widget's own object, so a group placed there counts too. A disabled
    // group is passed over, and no nearer group can lift a lock set further up.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
    {
        if (CanvasGroup* group = o->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable())
        {
            return false;
        }
    }
    return true;
}

// The order of the tests is the priority: a widget both pressed and hovered reports PRESSED, and a
// locked one DISABLED whatever else holds.
Selectable::State Selectable::currentState() const
{
    if (!IsInteractable())
    {
        return State::DISABLED;
    }
    if (isPressed())
    {
        return State::PRESSED;
    }
    if (hovered_)
    {
        return State::HIGHLIGHTED;
    }
    return State::NORMAL;
}

Graphic* Selectable::graphic() const
{
    if (Graphic* g = targetGraphic.get())
    {
        return g;
    }
    return gameObject().GetComponent<Graphic>();
}

void Selectable::UpdateLook()
{
    Graphic* g = graphic();
    if (!g)
    {
        return;
    }
    const State state = currentState();
    // White and the empty name are written out when the transition does not use them, so changing
    // the transition clears what the former one left.
    Color tint = Color::White();
    std::string swap;
    switch (transition)
    {
    case Transition::COLOR_TINT:
        tint = state == State::DISABLED      ? colors.disabledColor
               : state == State::PRESSED     ? colors.pressedColor
               : state == State::HIGHLIGHTED ? colors.highlightedColor
                                             : colors.normalColor;
        break;
    case Transition::SPRITE_SWAP:
        swap = state == State::DISABLED      ? spriteState.disabledSprite
               : state == State::PRESSED     ? spriteState.pressedSprite
               : state == State::HIGHLIGHTED ? spriteState.highlightedSprite
                                             : std::string();
        break;
    case Transition::NONE:
        break;
    }
    g->SetStateTint(tint);
    if (auto* image = g->As<UiImage>())
    {
        image->SetSwapSprite(std::move(swap));
    }
}

void Selectable::OnPointerPress(const PointerEvent& event)
{
    (void)event;
    if (IsInteractable())
    {
        ++pressCount_;
        UpdateLook();
    }
}

void Selectable::OnPointerRelease(const PointerEvent& event)
{
    (void)event;
    // Interactability is not asked here: a press counted before a lock must still be taken back.
    // The test keeps a refused or already cleared press from driving the count below zero.
    if (pressCount_ > 0)
    {
        --pressCount_;
        UpdateLook();
    }
}

void Selectable::SetHovered(bool hovered)
{
    if (hovered_ != hovered)
    {
        hovered_ = hovered;
        UpdateLook();
    }
}

void Selectable::OnEnable()
{
    UpdateLook();
}

void Selectable::OnDisable()
{
    pressCount_ = 0;
    hovered_ = false;
    // Shown again by OnEnable; until then it keeps the look it had.
}

void Selectable::SetSelected(bool selected)
{
    if (selected_ == selected)
    {
        return;
    }
    selected_ = selected;
    if (selected)
    {
        OnSelect();
    }
    else
    {
        OnDeselect();
    }
}

} // namespace engine
