/*
 * Shows and hides a door's room by switching its object on and driving one animator bool. Close
 * only starts the slide; the object is switched off later, when the animation event relay calls
 * the handler installed in Start.
 */
#include "game/ui/room_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "game/ui/gui_animation_event.h"

namespace game
{

void RoomController::Start()
{
    if (GUIAnimationEvent* relay = guiEvent.get())
    {
        relay->onCloseEvt = [room = engine::Ref<engine::GameObject>(&gameObject())] {
            if (engine::GameObject* o = room.get())
            {
                o->SetActive(false);
            }
        };
    }
}

void RoomController::Open()
{
    // The object comes first because the close handler may have switched it off, and the slide has
    // to play on an active object.
    gameObject().SetActive(true);
    if (engine::Animator* a = animator.get())
    {
        a->SetBool(SLIDE_OUT, true);
    }
}

void RoomController::Close()
{
    if (engine::Animator* a = animator.get())
    {
        a->SetBool(SLIDE_OUT, false);
    }
}

bool RoomController::isShown() const
{
    // Still true while the room slides away, until the close handler runs.
    return gameObject().activeSelf();
}

} // namespace game
