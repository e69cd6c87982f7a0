/*
 * Runs a button's click actions in the order they were added: a click goes through OnPointerClick
 * to Press, which does nothing unless the button is interactable.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace engine
{

void Button::AddOperation(GameObject& target, std::string operation)
{
    // Held as a Ref, not a pointer, because the stored action can outlive the target.
    Ref<GameObject> ref(&target);
    onClick.push_back([ref, operation = std::move(operation)] {
        if (GameObject* o = ref.get(); o && !o->IsDestroyed())
        {
            o->CallOperation(operation);
        }
    });
}

void Button::Press()
{
    if (!IsInteractable())
    {
        return;
    }
    // Copied: an action may change the list or close the button's dialog.
    auto actions = onClick;
    for (auto& action : actions)
    {
        if (action)
        {
            Runtime::Guard("Button click", action);
        }
    }
}

void Button::OnPointerClick(const PointerEvent& event)
{
    (void)event;
    Press();
}

} // namespace engine
