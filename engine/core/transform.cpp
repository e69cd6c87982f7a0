/*
 * Holds the matrix and angle arithmetic for object placement and the transform tree built on it. A
 * transform stores only local position, angles and scale; world values are worked out through the
 * parent links when asked for. The setters for those values call Touch, which takes a fresh
 * version number and, if the runtime tracks changes, lists the transform there. localToWorld
 * compares versions to decide whether its kept matrix still holds.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine
{
namespace
{
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;

// Global counter so a change anywhere gives a version number not seen before.
unsigned NextVersion()
{
    static unsigned counter = 0;
    return ++counter;
}
} // namespace

float NormalizeAngle(float degrees)
{
    if (!std::isfinite(degrees))
    {
        return 0.0f;
    }
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f)
    {
        a += 360.0f;
    }
    // A tiny negative angle such as -1e-9 rounds to exactly 360 when 360 is added; this keeps the
    // result below 360.
    if (a >= 360.0f)
    {
        a = 0.0f;
    }
    return a;
}

Vec3 Affine::Apply(Vec3 p) const
{
    return ApplyLinear(p) + t;
}

Vec3 Affine::ApplyLinear(Vec3 v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Affine Affine::operator*(const Affine& o) const
{
    Affine r;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        }
    }
    // The product applies o first and this one second, so o's offset has to pass through this
    // whole transform.
    r.t = Apply(o.t);
    return r;
}

float Affine::Determinant() const
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Affine Affine::Inverse() const
{
    Affine r;
    float det = Determinant();
    // The determinant is the product of the scales, so a uniform scale of 1e-7 (1e-21) already
    // counts as collapsed.
    if (std::fabs(det) < 1e-20f)
    {
        // A zero scale collapses the space; map everything back onto the origin.
        r.m[0][0] = r.m[1][1] = r.m[2][2] = 0.0f;
        r.t = Vec3{};
        return r;
    }
    float inv = 1.0f / det;
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
    // Undoes the offset in the inverted space. With scale 2 and offset 6, x = 1 maps to 8; the
    // inverse has scale 0.5 and offset -3, and takes 8 back to 1.
    r.t = -r.ApplyLinear(t);
    return r;
}

namespace
{
// R = Ry * Rx * Rz: z is applied first, y last.
Affine RotationOf(Vec3 e)
{
    float cx = std::cos(e.x * DEG), sx = std::sin(e.x * DEG);
    float cy = std::cos(e.y * DEG), sy = std::sin(e.y * DEG);
    float cz = std::cos(e.z * DEG), sz = std::sin(e.z * DEG);
    // Exact values at multiples of 90 keep mirrored objects exactly mirrored.
    auto snap = [](float& v) {
        // In float the cosine of 90 degrees comes out near -4e-8, not 0.
        if (std::fabs(v) < 1e-7f)
        {
            v = 0.0f;
        }
    };
    snap(cx), snap(sx), snap(cy), snap(sy), snap(cz), snap(sz);
    Affine r;
    r.m[0][0] = cy * cz + sy * sx * sz;
    r.m[0][1] = -cy * sz + sy * sx * cz;
    r.m[0][2] = sy * cx;
    r.m[1][0] = cx * sz;
    r.m[1][1] = cx * cz;
    r.m[1][2] = -sx;
    r.m[2][0] = -sy * cz + cy * sx * sz;
    r.m[2][1] = sy * sz + cy * sx * cz;
    r.m[2][2] = cy * cx;
    return r;
}
} // namespace

Affine Affine::Rotation(Vec3 e)
{
    // Most objects are not turned at all: their rotation, made once by the same formula, to the last bit.
    if (e.x == 0.0f && e.y == 0.0f && e.z == 0.0f)
    {
        static const Affine unturned = RotationOf({});
        return unturned;
    }
    return RotationOf(e);
}

Affine Affine::FromTRS(Vec3 position, Vec3 eulerDegrees, Vec3 scale)
{
    Affine r = Rotation(eulerDegrees);
    for (int i = 0; i < 3; ++i)
    {
        // Scaling the columns means scale acts first, along the object's own axes, then rotation,
        // then position.
        r.m[i][0] *= scale.x;
        r.m[i][1] *= scale.y;
        r.m[i][2] *= scale.z;
    }
    r.t = position;
    return r;
}

namespace
{
// Euler angles (z, then x, then y) of a pure rotation matrix.
Vec3 EulerFromRotation(const Affine& r)
{
    // Rounding can push the entry just past 1, where asin would give NaN.
    float sx = std::clamp(-r.m[1][2], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f)
    {
        y = std::atan2(r.m[0][2], r.m[2][2]);
        z = std::atan2(r.m[1][0], r.m[1][1]);
    }
    else
    {
        // Gimbal lock: fold the whole turn into y.
        y = std::atan2(-r.m[2][0], r.m[0][0]);
        // With x at 90 degrees, y and z turn about the same axis and only their difference shows
        // in the matrix: (90, 30, 10) comes back as (90, 20, 0), the same rotation. At -90 it is
        // their sum.
        z = 0.0f;
    }
    return {NormalizeAngle(x / DEG), NormalizeAngle(y / DEG), NormalizeAngle(z / DEG)};
}

Affine Transposed(const Affine& a)
{
    Affine r;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            r.m[i][j] = a.m[j][i];
        }
    }
    return r;
}

// World rotation without scale: the product of the rotations up the chain.
Affine WorldRotation(const Transform* t)
{
    Affine r;
    for (; t != nullptr; t = t->parent())
    {
        // Each ancestor multiplies from the left, so the object's own rotation acts first and the
        // topmost one last.
        r = Affine::Rotation(t->localEulerAngles()) * r;
    }
    return r;
}

bool ChainHasRotation(const Transform* t)
{
    for (; t != nullptr; t = t->parent())
    {
        Vec3 e = t->localEulerAngles();
        if (e.x != 0.0f || e.y != 0.0f || e.z != 0.0f)
        {
            return true;
        }
    }
    return false;
}

Vec3 Finite(Vec3 v)
{
    auto f = [](float a) { return std::isfinite(a) ? a : 0.0f; };
    return {f(v.x), f(v.y), f(v.z)};
}
} // namespace

void Transform::SetLocalPosition(Vec3 p)
{
    localPosition_ = Finite(p);
    Touch();
}

Vec3 Transform::position() const
{
    return parent_ ? parent_->localToWorld().Apply(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p)
{
    p = Finite(p);
    localPosition_ = parent_ ? parent_->worldToLocal().Apply(p) : p;
    Touch();
}

void Transform::SetLocalEulerAngles(Vec3 e)
{
    localEuler_ = {NormalizeAngle(e.x), NormalizeAngle(e.y), NormalizeAngle(e.z)};
    Touch();
}

Vec3 Transform::eulerAngles() const
{
    // With no turned ancestor the local angles are the world angles; returning them avoids a trip
    // through a matrix, which could give back different but equal angles.
    if (!parent_ || !ChainHasRotation(parent_))
    {
        return localEuler_;
    }
    return EulerFromRotation(WorldRotation(this));
}

void Transform::SetEulerAngles(Vec3 e)
{
    if (!parent_ || !ChainHasRotation(parent_))
    {
        SetLocalEulerAngles(e);
        return;
    }
    Affine wanted = Affine::Rotation({NormalizeAngle(e.x), NormalizeAngle(e.y), NormalizeAngle(e.z)});
    // The transpose of a pure rotation is its inverse, so this takes the parent's turn out of the
    // wanted one: under a parent at z = 90, a wanted z of 120 is stored as 30.
    localEuler_ = EulerFromRotation(Transposed(WorldRotation(parent_)) * wanted);
    Touch();
}

void Transform::SetLocalScale(Vec3 s)
{
    localScale_ = Finite(s);
    Touch();
}

Vec3 Transform::lossyScale() const
{
    Vec3 s = localScale_;
    for (Transform* p = parent_; p != nullptr; p = p->parent_)
    {
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    }
    return s;
}

Affine Transform::localToWorld() const
{
    // Kept while nothing on the way up changed (every change gives a version not seen before).
    const unsigned v = version();
    if (!worldKnown_ || worldVersion_ != v)
    {
        Affine local = Affine::FromTRS(localPosition_, localEuler_, localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        worldVersion_ = v;
        worldKnown_ = true;
    }
    return world_;
}

bool Transform::IsMirrored() const
{
    // In the 2D view an object is mirrored when its x and y axes, projected
    // onto the screen plane, form a left-handed pair.
    Affine w = localToWorld();
    // Scale (-1, 1, 1) gives -1, mirrored; (-1, -1, 1) gives 1, which is only a half turn. A half
    // turn about y also counts as mirrored.
    float cross = w.m[0][0] * w.m[1][1] - w.m[1][0] * w.m[0][1];
    return cross < 0.0f;
}

void Transform::SetParent(Transform* parent, bool keepWorldPosition)
{
    if (parent == parent_)
    {
        return;
    }
    // Refuse cycles: an object cannot become a child of its own descendant.
    for (Transform* p = parent; p != nullptr; p = p->parent_)
    {
        if (p == this)
        {
            return;
        }
    }
    // The world values must be read before detaching, while the old parent still contributes to
    // them.
    Vec3 worldPos = position();
    Vec3 worldEuler = eulerAngles();
    Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_)
    {
        parent_->children_.push_back(this);
    }
    if (keepWorldPosition)
    {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        // A world scale of 2 under a parent scale of 4 is stored as 0.5. Where the parent's scale
        // is 0 nothing can restore it, so the world scale is stored as it is.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    Touch();
    owner_.HierarchyChanged();
}

void Transform::DetachFromParent()
{
    if (parent_)
    {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
        // The version alone may miss this: if the transform's own number was the highest in the
        // chain, version() is the same without the parent, and the old matrix would pass as
        // current.
        worldKnown_ = false;
    }
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount())
    {
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* cur = this;
    // Goes down one name per round, taking the first child that matches. "A/B" looks for A among
    // the children, then B among A's. A missing part ends the walk with nullptr, and so does an
    // empty path.
    while (!path.empty() && cur)
    {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
        {
            if (c->owner_.name() == part)
            {
                next = c;
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* p = this; p != nullptr; p = p->parent_)
    {
        if (p == &other)
        {
            return true;
        }
    }
    return false;
}

void Transform::Touch()
{
    ownVersion_ = NextVersion();
    MarkChanged();
}

void Transform::MarkChanged()
{
    if (listedChanged_)
    {
        return;
    }
    Runtime& rt = owner_.runtime();
    if (rt.trackChanges_)
    {
        // The flag keeps the transform in the list once however often it changes. Descendants are
        // not listed, although they move with it.
        listedChanged_ = true;
        rt.changedTransforms_.push_back(this);
    }
}

unsigned Transform::version() const
{
    unsigned v = ownVersion_;
    for (Transform* p = parent_; p != nullptr; p = p->parent_)
    {
        // The highest number in the chain works because all transforms share one counter, so the
        // newest change has the highest number. With separate counters, a step from 3 to 4 under a
        // parent at 5 would leave the maximum at 5 and go unseen.
        v = std::max(v, p->ownVersion_);
    }
    return v;
}

} // namespace engine
