/*
 * Tracks the one selected widget, tells widgets when they lose or gain the selection, and feeds
 * typed text to the selected input field. Widget handlers run inside these calls and can change
 * the selection, so it is read again after them.
 */
#include "engine/ui/ui_focus.h"

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace engine
{

void UiFocus::SetSelected(Selectable* selectable)
{
    Selectable* old = selected_.get();
    if (old == selectable)
    {
        return;
    }
    selected_ = selectable;
    if (old)
    {
        Runtime::Guard("Deselect", [&] { old->SetSelected(false); });
    }
    // Skipped when the old widget's handler has already moved the selection on to something else.
    if (selectable && selected_.get() == selectable)
    {
        Runtime::Guard("Select", [&] { selectable->SetSelected(true); });
    }
}

void UiFocus::DropIfGone()
{
    if (Selectable* s = selected_.get(); s && !s->isActiveAndEnabled())
    {
        SetSelected(nullptr);
    }
}

namespace
{
InputField* FieldOf(Selectable* s)
{
    return s ? s->As<InputField>() : nullptr;
}
} // namespace

void UiFocus::DeliverTyping(InputSystem& input)
{
    InputField* field = FieldOf(selected_.get());
    if (field && field->isFocused() && field->IsInteractable())
    {
        for (const TextInputEvent& e : input.textInput())
        {
            if (!field->isFocused() || field->IsDestroyed())
            {
                break;
            }
            Runtime::Guard("Typing", [&] { field->ProcessTextInput(e); });
        }
    }
    // Looked up afresh, since the typing just delivered may have ended the focus or moved the
    // selection.
    field = FieldOf(selected_.get());
    input.SetTextInputWanted(field && field->isFocused());
}

} // namespace engine
