#include "engine/physics/shape_fit.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/body_slot.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Shapes never shrink below these, so that Box2D always gets a valid polygon
// with a positive area (a zero scale would otherwise break its mass maths).
constexpr float MIN_HALF_EXTENT = 0.001f;
constexpr float MIN_RADIUS = 0.001f;
// Nor grow beyond these: Box2D's contact and time-of-impact maths lose all precision on larger shapes (and
// assert), and no level needs anything near them (a screen is 13 units wide).
constexpr float MAX_HALF_EXTENT = 1000.0f;
constexpr float MAX_OFFSET = 10000.0f;

float Snap(float v)
{
    return std::fabs(v) < 1e-6f ? 0.0f : v;
}

b2Vec2 Mul(const std::array<float, 4>& m, b2Vec2 v)
{
    return {m[0] * v.x + m[1] * v.y, m[2] * v.x + m[3] * v.y};
}

bool IsFinite(b2Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A fitted vector Box2D can work with: finite, and no longer than `limit`.
b2Vec2 Bounded(b2Vec2 v, float limit)
{
    if (!IsFinite(v))
    {
        return {0.0f, 0.0f};
    }
    float length = v.Length();
    return length > limit ? (limit / length) * v : v;
}

} // namespace

PhysicsWorld::ShapeFit::Frame PhysicsWorld::ShapeFit::FrameOf(const Transform& t)
{
    Frame f;
    Vec3 e = t.localEulerAngles();
    // Most objects are roots turned only about z, perhaps mirrored by y = 180.
    if (t.parent() == nullptr && e.x == 0.0f && (e.y == 0.0f || e.y == 180.0f))
    {
        Vec3 p = t.localPosition();
        Vec3 s = t.localScale();
        bool mirrored = e.y != 0.0f;
        f.p.Set(p.x, p.y);
        f.angle = mirrored ? -e.z * DEG : e.z * DEG;
        f.m = {mirrored ? -s.x : s.x, 0.0f, 0.0f, s.y};
        return f;
    }
    Affine w = t.localToWorld();
    float l00 = w.m[0][0], l01 = w.m[0][1], l10 = w.m[1][0], l11 = w.m[1][1];
    float det = l00 * l11 - l01 * l10;
    f.angle = det >= 0.0f ? std::atan2(l10, l00) : std::atan2(-l10, -l00);
    float c = std::cos(f.angle), s = std::sin(f.angle);
    f.m = {Snap(c * l00 + s * l10), Snap(c * l01 + s * l11), Snap(-s * l00 + c * l10), Snap(-s * l01 + c * l11)};
    f.p.Set(w.t.x, w.t.y);
    return f;
}

bool PhysicsWorld::ShapeFit::RotationMirrors(Vec3 euler)
{
    Affine r = Affine::Rotation(euler);
    return r.m[0][0] * r.m[1][1] - r.m[0][1] * r.m[1][0] < 0.0f;
}

bool PhysicsWorld::ShapeFit::Finite(b2Vec2 v)
{
    return IsFinite(v);
}

bool PhysicsWorld::ShapeFit::Same(const Fit& a, const Fit& b)
{
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (std::fabs(a[i] - b[i]) > 1e-5f * (1.0f + std::fabs(a[i])))
        {
            return false;
        }
    }
    return true;
}

void PhysicsWorld::ShapeFit::BuildBox(const Fit& fit, b2PolygonShape& poly)
{
    b2Vec2 c = Bounded({fit[0], fit[1]}, MAX_OFFSET);
    b2Vec2 u = Bounded({fit[2], fit[3]}, MAX_HALF_EXTENT), v = Bounded({fit[4], fit[5]}, MAX_HALF_EXTENT);
    float lu = u.Length(), lv = v.Length();
    float area = std::fabs(b2Cross(u, v));
    // Box2D welds corners closer than half its slop and refuses (asserts on) a polygon left with less than
    // three, or a sliver without area; such a shear gets the box around it instead.
    bool sliver = 2.0f * std::min(lu, lv) < b2_linearSlop || 4.0f * area < b2_linearSlop * 2.0f * std::max(lu, lv);
    if (lu < MIN_HALF_EXTENT || lv < MIN_HALF_EXTENT || area < MIN_HALF_EXTENT * MIN_HALF_EXTENT)
    {
        // Collapsed by a zero scale or size: the smallest box around it.
        float hx = std::max(std::fabs(u.x) + std::fabs(v.x), MIN_HALF_EXTENT);
        float hy = std::max(std::fabs(u.y) + std::fabs(v.y), MIN_HALF_EXTENT);
        poly.SetAsBox(hx, hy, c, 0.0f);
    }
    else if (u.y == 0.0f && v.x == 0.0f)
    {
        poly.SetAsBox(std::fabs(u.x), std::fabs(v.y), c, 0.0f);
    }
    else if (std::fabs(b2Dot(u, v)) <= 1e-6f * lu * lv)
    {
        poly.SetAsBox(lu, lv, c, std::atan2(u.y, u.x));
    }
    else if (sliver)
    {
        poly.SetAsBox(std::fabs(u.x) + std::fabs(v.x), std::fabs(u.y) + std::fabs(v.y), c, 0.0f);
    }
    else
    {
        // Sheared by a non-uniform scale under a turned parent.
        b2Vec2 points[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
        poly.Set(points, 4);
    }
    poly.m_radius = b2_polygonRadius + std::clamp(std::isfinite(fit[6]) ? fit[6] : 0.0f, 0.0f, MAX_HALF_EXTENT);
}

void PhysicsWorld::ShapeFit::BuildCircle(const Fit& fit, b2CircleShape& circle)
{
    circle.m_p = Bounded({fit[0], fit[1]}, MAX_OFFSET);
    circle.m_radius = std::isfinite(fit[2]) ? std::clamp(fit[2], MIN_RADIUS, MAX_HALF_EXTENT) : MIN_RADIUS;
}

PhysicsWorld::ShapeFit::Fit PhysicsWorld::ShapeFit::Of(const Collider& c, const Slot& s)
{
    std::array<float, 4> m = s.m;
    b2Vec2 t(0.0f, 0.0f);
    if (&c.gameObject() != s.owner)
    {
        // On a child of the body's object: its map relative to the body.
        Affine w = c.transform().localToWorld();
        float ca = std::cos(s.angle), sa = std::sin(s.angle);
        std::array<float, 4> l{w.m[0][0], w.m[0][1], w.m[1][0], w.m[1][1]};
        m = {ca * l[0] + sa * l[2], ca * l[1] + sa * l[3], -sa * l[0] + ca * l[2], -sa * l[1] + ca * l[3]};
        b2Vec2 d(w.t.x - s.position.x, w.t.y - s.position.y);
        t.Set(ca * d.x + sa * d.y, -sa * d.x + ca * d.y);
    }
    b2Vec2 centre = Mul(m, ToB2(c.offset_)) + t;
    if (c.shape_ == Collider::Shape::BOX)
    {
        const auto& box = static_cast<const BoxCollider&>(c);
        float hx = 0.5f * box.size().x, hy = 0.5f * box.size().y;
        return {centre.x, centre.y, m[0] * hx, m[2] * hx, m[1] * hy, m[3] * hy, box.edgeRadius()};
    }
    const auto& circle = static_cast<const CircleCollider&>(c);
    float scale = std::max(std::hypot(m[0], m[2]), std::hypot(m[1], m[3]));
    return {centre.x, centre.y, circle.radius() * scale, 0.0f, 0.0f, 0.0f, 0.0f};
}

} // namespace engine
