/*
 * Places a marker under the pointer and lets trigger events note one object at a time. The first
 * object with a LevelObjectController takes the note, and later ones are ignored until an object
 * of the noted name leaves.
 */
#include "game/editor/touch_point.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/editor/level_object_controller.h"

namespace game
{
namespace
{
constexpr float MARKER_DEPTH = 10.0f;
}

void TouchPoint::Show()
{
    gameObject().SetActive(true);
}

void TouchPoint::Hide()
{
    gameObject().SetActive(false);
}

void TouchPoint::SetPosition()
{
    // Without a main camera there is no way to convert the screen point, so the marker stays where
    // it was.
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
    {
        return;
    }
    const engine::Vec2 p = engine::Input::pointerPosition();
    transform().SetPosition(camera->ScreenToWorldPoint({p.x, p.y, MARKER_DEPTH}));
}

void TouchPoint::OnTriggerEnter(engine::Collider& other)
{
    if (isTouchObject_ || !other.gameObject().GetComponent<LevelObjectController>())
    {
        return;
    }
    isTouchObject_ = true;
    selectedObject_ = other.gameObject().name();
    engine::Log::Info(selectedObject_);
}

void TouchPoint::OnTriggerExit(engine::Collider& other)
{
    // Only the flag is cleared: the name stays readable after the object has left, until the next
    // touch replaces it.
    if (selectedObject_ == other.gameObject().name())
    {
        isTouchObject_ = false;
    }
}

void TouchPoint::OnDisable()
{
    engine::Log::Info("Dis");
}

} // namespace game
