#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_element.h"

namespace engine
{
namespace
{
Vec2 ToWorld(Vec2 screen)
{
    Camera* camera = Camera::main();
    if (!camera)
    {
        return screen;
    }
    Vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {w.x, w.y};
}
} // namespace

EventSystem* EventSystem::current()
{
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetSystem<EventSystem>() : nullptr;
}

EventSystem& EventSystem::Ensure()
{
    Runtime& rt = Runtime::Current();
    InputSystem::Of(rt);
    return rt.GetOrAddSystem<EventSystem>();
}

UiElement* EventSystem::ElementAt(Vec2 screen) const
{
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt)
    {
        return nullptr;
    }
    Vec2 world = ToWorld(screen);
    // Later elements are drawn over earlier ones: the last hit is on top.
    UiElement* hit = nullptr;
    for (UiElement* e : rt->FindAll<UiElement>())
    {
        if (e->blocksPointer && e->Contains(world))
        {
            hit = e;
        }
    }
    return hit;
}

bool EventSystem::IsPointerOverUi(int fingerId) const
{
    if (fingerId < 0)
    {
        return ElementAt(Input::pointerPosition()) != nullptr;
    }
    for (const Touch& t : Input::touches())
    {
        if (t.fingerId == fingerId)
        {
            return ElementAt(t.position) != nullptr;
        }
    }
    return false;
}

void EventSystem::FrameBegin()
{
    // The input system applies this frame's events first: it was added before us.
    if (Input::GetPointerDown(0))
    {
        pressed_ = ElementAt(Input::pointerPosition());
    }
    if (Input::GetPointerUp(0))
    {
        UiElement* released = ElementAt(Input::pointerPosition());
        UiElement* pressed = pressed_.get();
        pressed_ = nullptr;
        if (pressed && pressed == released && pressed->interactable && pressed->isActiveAndEnabled())
        {
            pressed->Click();
        }
    }
}

} // namespace engine
