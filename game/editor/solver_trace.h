#pragma once
// The path a check found, drawn over the level as a dotted trace of the
// character's places. The dots are no placed objects: they are not part of
// the level and go when the level changes.
#include "engine/core/behaviour.h"
#include "engine/core/vec.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{

class SolverTrace : public engine::Behaviour
{
  public:
    // Scene configuration: the dot's picture and its drawing order (above the level's objects).
    std::string dot;
    int sortingOrder = 45;

    // One dot at each place, in place of those shown before.
    void Show(const std::vector<engine::Vec3>& path);
    void Clear();
    std::vector<engine::GameObject*> dots() const;
};

} // namespace game
