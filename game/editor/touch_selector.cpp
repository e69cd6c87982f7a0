/*
 * Drives the marker from the primary pointer once per frame: a press shows it, a release hides it,
 * and while the pointer is held it is moved. The press is handled before the move, so the marker
 * is shown and placed in the same frame.
 */
#include "game/editor/touch_selector.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/editor/touch_point.h"

namespace game
{

engine::GameObject* TouchSelector::Raycast3D(const engine::Ray& ray)
{
    (void)ray;
    return nullptr;
}

void TouchSelector::Update()
{
    TouchPoint* marker = touchPoint.get();
    // Without a marker the whole update ends here, the ray query included.
    if (!marker)
    {
        return;
    }
    const bool down = engine::Input::GetPointerDown(0);
    if (down)
    {
        marker->Show();
    }
    if (engine::Input::GetPointerUp(0))
    {
        marker->Hide();
    }
    if (engine::Input::GetPointer(0))
    {
        marker->SetPosition();
    }
    if (down)
    {
        if (engine::Camera* camera = engine::Camera::main())
        {
            if (engine::GameObject* hit = Raycast3D(camera->ScreenPointToRay(engine::Input::pointerPosition())))
            {
                engine::Destroy(hit);
            }
        }
    }
}

} // namespace game
