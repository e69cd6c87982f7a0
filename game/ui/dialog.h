#pragma once
// A panel of a scene that opens and closes: opening shows its object,
// closing hides it. A dialog may belong to a group, of which only the
// dialog opened last stays open.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace game
{

class DialogGroup;

class Dialog : public engine::Behaviour
{
  public:
    // Scene configuration: the group, or none.
    engine::Ref<DialogGroup> group;

    // Shows the panel; in a group, closes the group's other open dialog first.
    void Open();
    // Hides the panel (it stays its group's active dialog).
    void Close();
    // Shows the panel if hidden, hides it if shown.
    void Toogle();
    bool isOpen() const;
};

} // namespace game
