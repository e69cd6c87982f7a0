#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"

namespace engine
{

void CanvasGroup::SetInteractable(bool interactable)
{
    if (interactable_ == interactable)
    {
        return;
    }
    interactable_ = interactable;
    ShowBelow();
}

// A group that locks nothing changes no look when it comes or goes.
void CanvasGroup::OnEnable()
{
    if (!interactable_)
    {
        ShowBelow();
    }
}

void CanvasGroup::OnDisable()
{
    if (!interactable_)
    {
        ShowBelow();
    }
}

void CanvasGroup::ShowBelow()
{
    for (Selectable* s : gameObject().GetComponentsInChildren<Selectable>())
    {
        s->UpdateLook();
    }
}

} // namespace engine
