/*
 * Adapts a template object for editing by changing its components in place, with no state kept
 * between calls. EnsureBox relies on PictureBox, which finds a sprite and carries its size and
 * place up the parent chain into the object's own space. RemovePhysics and DisableAnimators work
 * on the components of the object and its children instead.
 */
#include "game/editor/placed_object.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "game/editor/target_controller.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
constexpr float FALLBACK_SIZE = 0.72f;

// The picture's box in the object's own space: the first sprite of the
// object or of its children, with the child's place and scale applied.
void PictureBox(engine::GameObject& object, engine::Vec2& size, engine::Vec2& offset)
{
    // Set first, so that each early return leaves a usable box: a 0.72 square centred on the
    // object.
    size = {FALLBACK_SIZE, FALLBACK_SIZE};
    offset = {};
    auto* renderer = object.GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!renderer)
    {
        return;
    }
    const engine::SpriteInfo* info = engine::SpriteLibrary::Info(renderer->sprite());
    if (!info || info->frameWidth <= 0 || info->frameHeight <= 0)
    {
        return;
    }
    engine::Vec2 scale{1.0f, 1.0f};
    engine::Vec2 place{};
    // Stops below the object itself, whose own scale has no part in its own space. A sprite at x =
    // 1 under a parent scaled by 2 and placed at 3 ends at 1 * 2 + 3 = 5.
    for (engine::GameObject* o = &renderer->gameObject(); o && o != &object; o = o->parent())
    {
        const engine::Vec3 s = o->transform().localScale();
        const engine::Vec3 p = o->transform().localPosition();
        place = {place.x * s.x + p.x, place.y * s.y + p.y};
        // A mirrored part has a negative scale: the size needs its magnitude, while the place
        // above keeps the sign.
        scale = {scale.x * std::fabs(s.x), scale.y * std::fabs(s.y)};
    }
    // pivotX counts from the left and pivotY from the top: with pivotY 1 and a height of 2, the
    // centre lies 1 above the pivot.
    size = {info->worldWidth() * scale.x, info->worldHeight() * scale.y};
    // The pivot is where the object stands; the box centre is off it by the pivot's distance from the middle.
    offset = {place.x + (0.5f - info->pivotX) * size.x, place.y + (info->pivotY - 0.5f) * size.y};
}
} // namespace

void PlacedObject::EnsureBox(engine::GameObject& object)
{
    if (object.GetComponent<engine::BoxCollider>())
    {
        return;
    }
    engine::BoxCollider::Def def;
    PictureBox(object, def.size, def.offset);
    def.isTrigger = true;
    object.AddComponent<engine::BoxCollider>(def);
}

void PlacedObject::RemovePhysics(engine::GameObject& object)
{
    if (auto* body = object.GetComponent<engine::Rigidbody>())
    {
        engine::Destroy(body);
    }
    for (engine::Collider* c : object.GetComponentsInChildren<engine::Collider>(true))
    {
        engine::GameObject& owner = c->gameObject();
        // The object's own collider stays to catch presses, and so do colliders under a
        // TargetController, which would otherwise lose theirs along with the inner parts.
        if (&owner != &object && !owner.GetComponentInParent<TargetController>())
        {
            engine::Destroy(c);
        }
    }
}

void PlacedObject::DisableAnimators(engine::GameObject& object)
{
    for (engine::Animator* a : object.GetComponentsInChildren<engine::Animator>(true))
    {
        a->SetEnabled(false);
    }
}

} // namespace game
