/*
 * Reads the engine's pointer for code that drags things in the world. Without a main camera the
 * raw screen coordinates come back with z 0, and without an event system the pointer counts as off
 * the UI.
 */
#include "game/editor/editor_pointer.h"

#include "engine/input/input.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"

namespace game
{

engine::Vec3 EditorPointer::WorldPosition()
{
    engine::Camera* camera = engine::Camera::main();
    const engine::Vec2 screen = engine::Input::pointerPosition();
    if (!camera)
    {
        return {screen.x, screen.y, 0.0f};
    }
    return camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
}

bool EditorPointer::IsOverUi()
{
    engine::EventSystem* events = engine::CurrentSystem<engine::EventSystem>();
    return events && events->IsPointerOverUi();
}

} // namespace game
