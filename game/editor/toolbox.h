#pragma once
// Shows and hides a tool area of the editor, so that the level under it can be seen.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine
{
class GameObject;
}

namespace game
{

class Toolbox : public engine::Behaviour
{
  public:
    // Scene configuration: the tool area.
    engine::Ref<engine::GameObject> toolbox;

    void Toogle();
};

} // namespace game
