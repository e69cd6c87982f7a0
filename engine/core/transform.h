#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// Rotations are Euler angles in degrees, applied z first, then x, then y;
// a turn of 180 about y mirrors an object left-right, as does a negative x
// scale. Angles read back in [0, 360).
#include "engine/core/vec.h"

#include <string_view>
#include <vector>

namespace engine
{

class GameObject;

// Affine 3D map: a 3×3 linear part (rotation × scale) plus a translation.
struct Affine
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t;

    Vec3 Apply(Vec3 p) const;
    Vec3 ApplyLinear(Vec3 v) const;
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
    float Determinant() const;
    static Affine FromTRS(Vec3 position, Vec3 eulerDegrees, Vec3 scale);
    static Affine Rotation(Vec3 eulerDegrees);
};

class Transform
{
  public:
    explicit Transform(GameObject& owner) : owner_(owner)
    {
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const
    {
        return owner_;
    }

    Vec3 localPosition() const
    {
        return localPosition_;
    }
    void SetLocalPosition(Vec3 p);
    Vec3 position() const;
    void SetPosition(Vec3 p);

    // Local Euler angles, each in [0, 360).
    Vec3 localEulerAngles() const
    {
        return localEuler_;
    }
    void SetLocalEulerAngles(Vec3 e);
    // World Euler angles, each in [0, 360).
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 e);

    Vec3 localScale() const
    {
        return localScale_;
    }
    void SetLocalScale(Vec3 s);
    // Product of the scales up the hierarchy (exact while no parent is rotated).
    Vec3 lossyScale() const;

    Transform* parent() const
    {
        return parent_;
    }
    // Re-parents under `parent` (nullptr: the scene root). With
    // keepWorldPosition the object stays where it is in the world;
    // otherwise its local values are kept and it moves with the new parent.
    void SetParent(Transform* parent, bool keepWorldPosition = true);
    const std::vector<Transform*>& children() const
    {
        return children_;
    }
    int childCount() const
    {
        return static_cast<int>(children_.size());
    }
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    Affine localToWorld() const;
    Affine worldToLocal() const
    {
        return localToWorld().Inverse();
    }
    // Whether the object draws mirrored left-right in the view.
    bool IsMirrored() const;

    Vec3 TransformPoint(Vec3 local) const
    {
        return localToWorld().Apply(local);
    }
    Vec3 InverseTransformPoint(Vec3 world) const
    {
        return worldToLocal().Apply(world);
    }

    // Bumped whenever this transform or one above it changes, so that
    // colliders and renderers placed from it know when to follow.
    unsigned version() const;

  private:
    friend class GameObject;
    friend class Runtime;
    void Touch();
    // Puts it on its run's list of changed transforms (Runtime::TakeChangedTransforms), once.
    void MarkChanged();
    void DetachFromParent();

    GameObject& owner_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_ = Vec3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned ownVersion_ = 0;
    bool listedChanged_ = false;
    // localToWorld as of version worldVersion_.
    mutable bool worldKnown_ = false;
    mutable unsigned worldVersion_ = 0;
    mutable Affine world_;
};

// Maps an angle in degrees into [0, 360).
float NormalizeAngle(float degrees);

} // namespace engine
