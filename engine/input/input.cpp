/*
 * Forwards static calls to the input system of the current run, which is looked up afresh on each
 * call, so nothing here holds input state of its own. Reads fall back to a neutral value when
 * there is no such system. The two setters instead go through InputSystem::Of, which adds the
 * system if the run has none yet, so a switch can be set before anything else has asked for input.
 */
#include "engine/input/input.h"

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"

namespace engine
{
int Input::touchCount()
{
    return static_cast<int>(touches().size());
}

Touch Input::GetTouch(int index)
{
    const auto& all = touches();
    // A negative index is tested before the cast to size_t, which would turn it into a huge one.
    // With two touches, 0 and 1 are valid.
    if (index < 0 || index >= static_cast<int>(all.size()))
    {
        return Touch{};
    }
    return all[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches()
{
    // Static, so that the returned reference stays valid after the call when there is no input
    // system.
    static const std::vector<Touch> none;
    InputSystem* input = CurrentSystem<InputSystem>();
    return input ? input->touches() : none;
}

bool Input::GetPointerDown(int button)
{
    InputSystem* input = CurrentSystem<InputSystem>();
    return input && input->PointerDown(button);
}

bool Input::GetPointer(int button)
{
    InputSystem* input = CurrentSystem<InputSystem>();
    return input && input->PointerHeld(button);
}

bool Input::GetPointerUp(int button)
{
    InputSystem* input = CurrentSystem<InputSystem>();
    return input && input->PointerUp(button);
}

Vec2 Input::pointerPosition()
{
    InputSystem* input = CurrentSystem<InputSystem>();
    return input ? input->pointerPosition() : Vec2{};
}

bool Input::GetBackKeyDown()
{
    InputSystem* input = CurrentSystem<InputSystem>();
    return input && input->backDown();
}

bool Input::UseBackKey()
{
    InputSystem* input = CurrentSystem<InputSystem>();
    return input && input->UseBack();
}

bool Input::GetFocusLost()
{
    InputSystem* input = CurrentSystem<InputSystem>();
    return input && input->focusLost();
}

bool Input::isHidden()
{
    InputSystem* input = CurrentSystem<InputSystem>();
    return input && input->hidden();
}

bool Input::GetUndoKeyDown()
{
    InputSystem* input = CurrentSystem<InputSystem>();
    return input && input->undoDown();
}

bool Input::GetRedoKeyDown()
{
    InputSystem* input = CurrentSystem<InputSystem>();
    return input && input->redoDown();
}

const std::vector<TextInputEvent>& Input::textInput()
{
    static const std::vector<TextInputEvent> none;
    InputSystem* input = CurrentSystem<InputSystem>();
    return input ? input->textInput() : none;
}

void Input::SetTouchesAsPointer(bool on)
{
    // Without a run there is nowhere to keep the setting, and the call has no effect.
    if (Runtime* runtime = Runtime::CurrentOrNull())
    {
        InputSystem::Of(*runtime).SetTouchesAsPointer(on);
    }
}

bool Input::touchesAsPointer()
{
    InputSystem* input = CurrentSystem<InputSystem>();
    return input && input->touchesAsPointer();
}

void Input::SetMouseAsFinger(bool on)
{
    if (Runtime* runtime = Runtime::CurrentOrNull())
    {
        InputSystem::Of(*runtime).SetMouseAsFinger(on);
    }
}

bool Input::mouseAsFinger()
{
    InputSystem* input = CurrentSystem<InputSystem>();
    // True rather than false without a system, to agree with the default of the switch.
    return input ? input->mouseAsFinger() : true;
}

} // namespace engine
