/*
 * Global entry point for the layer collision table and for spatial queries. The table is one
 * static matrix, independent of any world, with a version number that tells its readers when to
 * look again. Queries go to the current PhysicsWorld; when there is none they report no hits
 * instead of failing.
 */
#include "engine/physics/physics.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

#include <array>
#include <string>

namespace engine
{
namespace
{
struct Matrix
{
    // One mask per layer: bit b of masks[a] says whether layers a and b collide. The table is kept
    // symmetric, so either layer's mask gives the same answer.
    std::array<uint32_t, Layers::COUNT> masks;
    // Raised by each call that writes the masks, so a reader can compare it with the number it
    // last saw instead of comparing the masks.
    unsigned version = 1;
    Matrix()
    {
        masks.fill(Layers::ALL);
    }
};

// Built on first use with every layer colliding with every other, and shared by all callers for
// the rest of the process.
Matrix& TheMatrix()
{
    static Matrix matrix;
    return matrix;
}

bool ValidLayer(int layer)
{
    return layer >= 0 && layer < Layers::COUNT;
}
} // namespace

void Physics::SetLayerCollision(int a, int b, bool collide)
{
    // Both layers are tested before anything is written, so a bad pair leaves the table and its
    // version untouched.
    if (!ValidLayer(a) || !ValidLayer(b))
    {
        Log::Error("Layer collision: layer out of range: " + std::to_string(a) + ", " + std::to_string(b));
        return;
    }
    Matrix& m = TheMatrix();
    // Writes one direction, and is called for both to keep the table symmetric. For layers 2 and
    // 5, row 2 changes bit 5 (value 32) and row 5 changes bit 2 (value 4). When a equals b, the
    // second call repeats the first.
    auto set = [&](int row, int column) {
        uint32_t bit = 1u << column;
        m.masks[static_cast<size_t>(row)] =
            collide ? (m.masks[static_cast<size_t>(row)] | bit) : (m.masks[static_cast<size_t>(row)] & ~bit);
    };
    set(a, b);
    set(b, a);
    // Goes up even when the pair already had this setting.
    ++m.version;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore)
{
    SetLayerCollision(a, b, !ignore);
}

bool Physics::GetLayerCollision(int a, int b)
{
    if (!ValidLayer(a) || !ValidLayer(b))
    {
        // A layer out of range collides with nothing, and unlike in SetLayerCollision this is not
        // logged.
        return false;
    }
    return ((TheMatrix().masks[static_cast<size_t>(a)] >> b) & 1u) != 0;
}

uint32_t Physics::GetLayerCollisionMask(int layer)
{
    // An invalid layer gets an empty mask, in line with the false from GetLayerCollision.
    return ValidLayer(layer) ? TheMatrix().masks[static_cast<size_t>(layer)] : 0u;
}

void Physics::ResetLayerCollisions()
{
    Matrix& m = TheMatrix();
    m.masks.fill(Layers::ALL);
    // The version counts on rather than going back to 1, otherwise a reader could take the reset
    // table for one it has already seen.
    ++m.version;
}

unsigned Physics::layerCollisionVersion()
{
    return TheMatrix().version;
}

std::vector<Collider*> Physics::OverlapCircle(Vec2 center, float radius, uint32_t layerMask, bool includeTriggers)
{
    std::vector<Collider*> out;
    OverlapCircle(center, radius, out, layerMask, includeTriggers);
    return out;
}

// Fills the caller's vector, so a caller that asks often can keep one and reuse its storage.
void Physics::OverlapCircle(Vec2 center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                            bool includeTriggers)
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        world->OverlapCircle(center, radius, layerMask, includeTriggers, out);
        return;
    }
    // Without a world the vector is still emptied, or hits from an earlier query would pass for
    // results of this one.
    out.clear();
}

std::vector<Collider*> Physics::OverlapPoint(Vec2 point, uint32_t layerMask, bool includeTriggers)
{
    std::vector<Collider*> out;
    OverlapPoint(point, out, layerMask, includeTriggers);
    return out;
}

void Physics::OverlapPoint(Vec2 point, std::vector<Collider*>& out, uint32_t layerMask, bool includeTriggers)
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        world->OverlapPoint(point, layerMask, includeTriggers, out);
        return;
    }
    out.clear();
}

bool Physics::OverlapCircleAny(Vec2 center, float radius, uint32_t layerMask, bool includeTriggers,
                               const GameObject* besides, CircleProbeMemo* memo)
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        return world->OverlapCircleAny(center, radius, layerMask, includeTriggers, besides, memo);
    }
    if (memo)
    {
        // Clears what an earlier probe left in the memo, so that the caller does not read an old
        // collider as the result of this one.
        memo->last = nullptr;
    }
    return false;
}

bool Physics::RaycastAny(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, bool includeTriggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->RaycastAny(origin, direction, distance, layerMask, includeTriggers);
}

std::optional<RaycastHit> Physics::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                           bool includeTriggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    // An empty optional stands both for no world and for a ray that hit nothing; the caller cannot
    // tell them apart.
    return world ? world->Raycast(origin, direction, distance, layerMask, includeTriggers) : std::nullopt;
}

} // namespace engine
