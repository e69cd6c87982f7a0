#pragma once
// Turns a freshly made template object into what the editor edits: the
// play behaviour's parts the editor has no use for go (its inner colliders,
// its body, its animation), and a trigger box the size of its picture
// catches the finger where it has none.
namespace engine
{
class GameObject;
}

namespace game
{

class PlacedObject
{
  public:
    // Adds a trigger box sized to the object's picture unless it has a box.
    static void EnsureBox(engine::GameObject& object);
    // Removes the body and the colliders of the object's children (a press
    // on them would land on a part, not on the placed object).
    static void RemovePhysics(engine::GameObject& object);
    static void DisableAnimators(engine::GameObject& object);
};

} // namespace game
