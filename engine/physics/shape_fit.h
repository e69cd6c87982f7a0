#pragma once
// How an object's transform and a collider's settings become Box2D geometry: the frame a transform puts a body
// in (its place, its turn, and the scale or mirroring left over), a collider's shape in its body's space (a "fit"
// of seven numbers, compared to tell whether the fixture must be rebuilt), and the Box2D shapes built from a fit,
// bounded so that Box2D can always take them. Internal to the physics module.
#include "engine/core/vec.h"
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <array>
#include <numbers>

namespace engine
{

class Collider;
class Transform;

inline constexpr float DEG = std::numbers::pi_v<float> / 180.0f;

inline b2Vec2 ToB2(Vec2 v)
{
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v)
{
    return {v.x, v.y};
}

struct PhysicsWorld::ShapeFit
{
    // Box: centre (0, 1), half axes u (2, 3) and v (4, 5), edge radius (6). Circle: centre (0, 1), radius (2).
    using Fit = std::array<float, 7>;

    // Where a transform puts a body: world = p + R(angle) · m · local. A pure turn about z changes only the
    // angle, so a turning trap keeps its shapes.
    struct Frame
    {
        b2Vec2 p{0.0f, 0.0f};
        float angle = 0.0f;
        std::array<float, 4> m{1.0f, 0.0f, 0.0f, 1.0f}; // row-major 2×2
    };

    static Frame FrameOf(const Transform& t);
    // Whether the 2D part of a rotation is a reflection (a turn of 180 about x or y): turning such an object on
    // screen turns its z angle the other way.
    static bool RotationMirrors(Vec3 euler);
    // The collider's shape in the space of the body in `slot`.
    static Fit Of(const Collider& c, const Slot& slot);
    // Fits compared with a little slack: a child collider's fit is recomputed from world matrices whenever its
    // body moves.
    static bool Same(const Fit& a, const Fit& b);
    static void BuildBox(const Fit& fit, b2PolygonShape& poly);
    static void BuildCircle(const Fit& fit, b2CircleShape& circle);
    static bool Finite(b2Vec2 v);
};

} // namespace engine
