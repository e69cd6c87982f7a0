#pragma once
// The game's entry to 2D physics of the run in progress: the layer collision
// matrix and the queries (circles, points, rays) on layer masks. The world
// itself is PhysicsWorld, made by the first collider or body of a run.
#include "engine/core/layers.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace engine
{

class Collider;
class GameObject;

// What a circle probe asked every frame at about the same place (a character's feet and front) keeps between its
// calls, so that most of them answer without searching the world: the collider it found last, tried first (a
// character's ground is mostly the brick it stood on a frame ago), and a box around where it last looked that no
// static collider meets, within which only the moving bodies need a look. Each is used only while it holds.
struct CircleProbeMemo
{
    Ref<Collider> last;
    // The box (lower x, lower y, upper x, upper y) and the version of the world's static colliders it was found
    // for; 0: none.
    float freeBox[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint64_t staticVersion = 0;
};

// The nearest collider along a ray.
struct RaycastHit
{
    Collider* collider = nullptr;
    Vec2 point;
    // Surface normal at the point; for a ray that starts inside a collider,
    // the reverse of the ray's direction.
    Vec2 normal;
    float distance = 0.0f;
    // Distance as a fraction of the ray's length.
    float fraction = 0.0f;
};

class Physics
{
  public:
    static constexpr Vec2 GRAVITY{0.0f, -9.81f};
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
    // Rays longer than this are cut to it (the world is a few hundred units wide).
    static constexpr float MAX_RAY_DISTANCE = 100000.0f;

    // Collision matrix of the 32 layers, shared by every run: whether
    // colliders on layers a and b touch (solid contacts and triggers alike).
    // Every pair collides until told otherwise. Changes take effect at the
    // next physics step.
    static void SetLayerCollision(int a, int b, bool collide);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetLayerCollision(int a, int b);
    // The layers that layer `layer` collides with, as a mask.
    static uint32_t GetLayerCollisionMask(int layer);
    // Every pair collides again (test runs start from a clean matrix).
    static void ResetLayerCollisions();
    // Bumped by every change of the matrix, so worlds know to refilter.
    static unsigned layerCollisionVersion();

    // Every collider on a layer of `layerMask` that overlaps the circle, in
    // a fixed order. Queries see every collider where its object's transform
    // is now, also when it was moved since the last step. Empty when the run
    // has no physics yet.
    static std::vector<Collider*> OverlapCircle(Vec2 center, float radius, uint32_t layerMask = Layers::ALL,
                                                bool includeTriggers = true);
    // Every collider on a layer of `layerMask` that contains the point.
    static std::vector<Collider*> OverlapPoint(Vec2 point, uint32_t layerMask = Layers::ALL,
                                               bool includeTriggers = true);
    // The same answers into `out` (cleared first): for a caller that asks every frame, a buffer it keeps.
    static void OverlapCircle(Vec2 center, float radius, std::vector<Collider*>& out, uint32_t layerMask = Layers::ALL,
                              bool includeTriggers = true);
    static void OverlapPoint(Vec2 point, std::vector<Collider*>& out, uint32_t layerMask = Layers::ALL,
                             bool includeTriggers = true);
    // Whether any collider on a layer of `layerMask`, other than those of the object `besides`, overlaps the
    // circle: the first one found ends the search (a ground or wall probe asked every frame). With `memo`, kept
    // by the caller from one call to the next, most calls need no search; its `last` is set to a collider found
    // (one of those the search would find), or to none.
    static bool OverlapCircleAny(Vec2 center, float radius, uint32_t layerMask = Layers::ALL,
                                 bool includeTriggers = true, const GameObject* besides = nullptr,
                                 CircleProbeMemo* memo = nullptr);
    // Whether Raycast would hit anything; the first collider found ends the search.
    static bool RaycastAny(Vec2 origin, Vec2 direction, float distance = INFINITE_DISTANCE,
                           uint32_t layerMask = Layers::ALL, bool includeTriggers = true);
    // The nearest collider on a layer of `layerMask` that the ray from
    // `origin` along `direction` meets within `distance`. A ray that starts
    // inside a collider hits it at distance 0.
    static std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance = INFINITE_DISTANCE,
                                             uint32_t layerMask = Layers::ALL, bool includeTriggers = true);
};

} // namespace engine
