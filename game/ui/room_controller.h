#pragma once
// The room behind an open pyramid door: shown and slid into view by Open,
// slid away by Close (its close control), and hidden when the closing
// animation ends. Made once per door and visit and reused on later taps.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine
{
class Animator;
}

namespace game
{

class GUIAnimationEvent;

class RoomController : public engine::Behaviour
{
  public:
    // The animator's bool: true slides the room into view, false away.
    static constexpr const char* SLIDE_OUT = "SlideOut";

    // Template configuration: both on the room's animated object.
    engine::Ref<GUIAnimationEvent> guiEvent;
    engine::Ref<engine::Animator> animator;

    void Open();
    void Close();
    bool isShown() const;

    void Start() override;
};

} // namespace game
