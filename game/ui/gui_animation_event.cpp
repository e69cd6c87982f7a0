/*
 * Publishes two named events that run the owner's current actions, if set.
 */
#include "game/ui/gui_animation_event.h"

namespace game
{

GUIAnimationEvent::GUIAnimationEvent()
{
    Publish("OnOpen", [this] { OnOpen(); });
    Publish("OnClose", [this] { OnClose(); });
}

void GUIAnimationEvent::OnOpen()
{
    if (onOpenEvt)
    {
        // A copy lets the action replace onOpenEvt while running.
        auto action = onOpenEvt;
        action();
    }
}

void GUIAnimationEvent::OnClose()
{
    if (onCloseEvt)
    {
        auto action = onCloseEvt;
        action();
    }
}

} // namespace game
