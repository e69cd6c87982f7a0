/*
 * Keeps a handle at a distance from its origin object and turns its place into the value a record
 * stores. Start corrects a handle that lies too near, working in local units; a drag works in
 * world units, first choosing the axis and then placing the handle on that line. RecordTarget
 * compares the present place and scale with those noted by RememberRecord to decide between the
 * loaded value and a computed one.
 */
#include "game/editor/target_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/editor/editor_pointer.h"
#include "game/editor/level_editor.h"

#include <cmath>
#include <sstream>

namespace game
{
namespace
{
// Zero counts as positive, so a finger exactly over the origin puts the handle to the right or
// above, not at distance 0.
float Sign(float v)
{
    return v >= 0.0f ? 1.0f : -1.0f;
}

std::string Format(engine::Vec3 v)
{
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}
} // namespace

void TargetController::SetPosition(engine::Vec3 position)
{
    engine::Log::Info("Set target position" + Format(position));
    transform().SetLocalPosition(position);
}

void TargetController::SetOriginTransform(engine::Transform* origin)
{
    origin_ = origin ? &origin->gameObject() : nullptr;
}

engine::Transform* TargetController::originTransform() const
{
    engine::GameObject* o = origin_.get();
    return o ? &o->transform() : nullptr;
}

engine::Vec3 TargetController::RecordTarget() const
{
    const engine::Vec3 local = transform().localPosition();
    engine::Transform* origin = originTransform();
    const float scaleY = origin ? origin->localScale().y : 1.0f;
    // Compared exactly on purpose: the smallest move or scale change makes the stored value stale.
    // Start's correction counts as such a move.
    if (hasRecord_ && local == recordLocal_ && scaleY == recordScaleY_)
    {
        return recordTarget_;
    }
    return local * scaleY;
}

// Call this after the handle is placed and its origin set, because it notes the local position and
// y scale as they are at this moment.
void TargetController::RememberRecord(engine::Vec3 recordTarget)
{
    engine::Transform* origin = originTransform();
    hasRecord_ = true;
    recordTarget_ = recordTarget;
    recordLocal_ = transform().localPosition();
    recordScaleY_ = origin ? origin->localScale().y : 1.0f;
}

void TargetController::Start()
{
    // Measured in world units, as the drag measures it: a handle that a drag
    // may leave 1 unit from a trap at scale 2 (local 0.5) stays there when
    // the level is loaded again.
    engine::Transform* origin = originTransform();
    const float scaleY = origin ? std::fabs(origin->localScale().y) : 1.0f;
    // A scale of 0 would make the division below fail, so it is treated as 1.
    const float scale = scaleY > 0.0f ? scaleY : 1.0f;
    const engine::Vec3 p = transform().localPosition();
    if (std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) * scale >= minDistance)
    {
        return;
    }
    const float least = minDistance / scale;
    // Raises the larger component and keeps the other. With minDistance 0.8 and scale 2, local
    // (0.3, 0, 0) measures 0.6, so x becomes 0.8 / 2 = 0.4.
    if (p.x < p.y)
    {
        transform().SetLocalPosition({p.x, least, p.z});
    }
    else
    {
        transform().SetLocalPosition({least, p.y, p.z});
    }
}

void TargetController::CheckModeSwitch(engine::Vec3 mousePos)
{
    engine::Transform* origin = originTransform();
    if (!isFlying || !origin)
    {
        mode_ = Mode::Horizontal;
        return;
    }
    const engine::Vec3 d = mousePos - origin->position();
    mode_ = std::fabs(d.x) > std::fabs(d.y) ? Mode::Horizontal : Mode::Vertical;
}

void TargetController::OnPointerDrag()
{
    engine::Transform* origin = originTransform();
    if (!origin)
    {
        return;
    }
    const engine::Vec3 m = EditorPointer::WorldPosition();
    CheckModeSwitch(m);
    const float z = transform().position().z;
    const engine::Vec3 o = origin->position();
    float x = o.x;
    float y = o.y;
    if (mode_ == Mode::Horizontal)
    {
        // With the origin at x 5, the finger at 4.9 and minDistance 0.8, the gap of 0.1 is too
        // small and the handle goes to 4.2, on the finger's side.
        x = std::fabs(o.x - m.x) < minDistance ? o.x + minDistance * Sign(m.x - o.x) : m.x;
    }
    else
    {
        y = std::fabs(o.y - m.y) < minDistance ? o.y + minDistance * Sign(m.y - o.y) : m.y;
    }
    transform().SetPosition({x, y, z});
    dragged_ = true;
}

void TargetController::OnPointerUp()
{
    // The edit is marked once, when the drag ends; a press without a drag marks nothing.
    if (dragged_)
    {
        dragged_ = false;
        LevelEditor::MarkEdited();
    }
}

} // namespace game
