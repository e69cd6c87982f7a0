#pragma once
// Loads a level from its text pasted into a field (the mail body a friend
// sent, for example). It writes no file; the save panel does.
#include "engine/core/ref.h"
#include "game/ui/dialog.h"

namespace engine
{
class InputField;
}

namespace game
{

class ImportDialog : public Dialog
{
  public:
    // Scene configuration.
    engine::Ref<engine::InputField> input;

    void Import();
};

} // namespace game
