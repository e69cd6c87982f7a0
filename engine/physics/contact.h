#pragma once
// A solid contact as the behaviours of one side see it (Behaviour::OnContact).
#include "engine/core/vec.h"

namespace engine
{

class Collider;
class GameObject;
class Rigidbody;

struct Contact
{
    // This side's collider and the other side's; never null in a handler.
    Collider* collider = nullptr;
    Collider* otherCollider = nullptr;
    // The other side's body, or nullptr for a collider without one.
    Rigidbody* otherRigidbody = nullptr;
    // Where the contact began, in world units.
    Vec2 point;
    // Unit normal at the contact, pointing from the other collider towards this one.
    Vec2 normal;

    GameObject& otherObject() const;
};

} // namespace engine
