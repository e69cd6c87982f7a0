/*
 * Reaches the other side's object through otherCollider, which must not be null here.
 */
#include "engine/physics/contact.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace engine
{

GameObject& Contact::otherObject() const
{
    return otherCollider->gameObject();
}

} // namespace engine
