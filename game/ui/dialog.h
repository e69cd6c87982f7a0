#pragma once
// A dialog of a scene: a panel that opens and closes. Opening shows its
// object; closing hides it.
#include "engine/core/behaviour.h"

namespace game
{

class Dialog : public engine::Behaviour
{
  public:
    virtual void Open();
    virtual void Close();
    bool isOpen() const;
};

} // namespace game
