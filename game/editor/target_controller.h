#pragma once
// The path handle of a walking or flying trap in the editor: a child of the
// trap that marks the far end of its path. It is dragged along the
// horizontal line through the trap (a flying trap's also along the vertical
// one, whichever is nearer the finger) and never comes closer to the trap
// than `minDistance`.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "game/objects/moving_mode.h"

namespace engine
{
class Transform;
}

namespace game
{

class TargetController : public engine::Behaviour
{
  public:
    enum class Mode
    {
        Horizontal = 0,
        Vertical = 1
    };

    MovingMode movingMode = MovingMode::STRAIGHT;
    // Template configuration.
    float minDistance = 0.8f;
    bool isFlying = false;

    // Places the handle at a local position (relative to the trap), as a record says.
    void SetPosition(engine::Vec3 position);
    void SetOriginTransform(engine::Transform* origin);
    engine::Transform* originTransform() const;
    Mode mode() const
    {
        return mode_;
    }

    // The path end a record stores: the local offset times the trap's y
    // scale. Until the handle or the scale changes, the value the handle was
    // loaded with, so that loading and saving again never drifts by a rounding.
    engine::Vec3 RecordTarget() const;
    void RememberRecord(engine::Vec3 recordTarget);

    // The minimum-distance correction of the first run.
    void Start() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;

  private:
    void CheckModeSwitch(engine::Vec3 mousePos);

    engine::Ref<engine::GameObject> origin_;
    Mode mode_ = Mode::Horizontal;
    bool dragged_ = false;
    bool hasRecord_ = false;
    engine::Vec3 recordTarget_;
    engine::Vec3 recordLocal_;
    float recordScaleY_ = 1.0f;
};

} // namespace game
