#pragma once
// Dialogs of which one may be open at a time: the group remembers the one
// opened last.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace game
{

class Dialog;

class DialogGroup : public engine::Behaviour
{
  public:
    // The dialog of the group that was opened last (not cleared by its Close).
    engine::Ref<Dialog> activeDialog;
};

} // namespace game
