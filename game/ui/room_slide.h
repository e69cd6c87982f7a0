#pragma once
// Moves a room's panel by its animator's state: in from below the screen
// while "SlideIn" plays, in place while "Shown", down and out while
// "SlideAway" plays, and fades the room's veil with it. (The animator's
// timed clips carry the room's open and close events; this gives them a look.)
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine
{
class Animator;
class CanvasGroup;
class RectTransform;
} // namespace engine

namespace game
{

class RoomSlide : public engine::Behaviour
{
  public:
    // Template configuration.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RectTransform> panel;
    engine::Ref<engine::CanvasGroup> fade;
    // How far below its place the panel starts, in canvas units.
    float distance = 760.0f;

    // 0 hidden, 1 in place.
    float shown() const
    {
        return shown_;
    }

    void Start() override;
    void Update() override;

  private:
    void Apply();
    float restY_ = 0.0f;
    float shown_ = 0.0f;
};

} // namespace game
