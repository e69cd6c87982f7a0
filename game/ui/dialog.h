#pragma once
// A panel of a scene that opens and closes: opening shows its object,
// closing hides it. A dialog may belong to a group, of which only the
// dialog opened last stays open. The back key acts on the open dialog in
// front (see BackKey).
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <functional>

namespace game
{

class DialogGroup;

class Dialog : public engine::Behaviour
{
  public:
    // Scene configuration: the group, or none.
    engine::Ref<DialogGroup> group;
    // What the back key does while this dialog is in front; none: it closes
    // (animated when it pops).
    std::function<void()> onBack;

    // The open dialog in front: of those open, the one drawn last (built
    // last: the scenes build dialogs that open over others after them); null
    // when none is open.
    static Dialog* Front();

    // Shows the panel; in a group, closes the group's other open dialog first.
    void Open();
    // Hides the panel (it stays its group's active dialog).
    void Close();
    // Shows the panel if hidden, hides it if shown.
    void Toogle();
    bool isOpen() const;
    // The back key on this dialog.
    void Back();
};

} // namespace game
