#pragma once
// Turns the "OnOpen" and "OnClose" events of an animated panel's clips into
// the actions the panel's owner set.
#include "engine/core/behaviour.h"

#include <functional>

namespace game
{

class GUIAnimationEvent : public engine::Behaviour
{
  public:
    std::function<void()> onOpenEvt;
    std::function<void()> onCloseEvt;

    void OnOpen();
    void OnClose();
    GUIAnimationEvent();
};

} // namespace game
