#pragma once
// A confirmation panel: shows a question and, when confirmed, runs the
// action it was opened with.
#include "engine/core/ref.h"
#include "game/ui/dialog.h"

#include <functional>
#include <string>

namespace engine
{
class UiText;
}

namespace game
{

class Alert : public Dialog
{
  public:
    // Scene configuration: the text that shows the question.
    engine::Ref<engine::UiText> content;

    using Dialog::Open;
    // Shows `question` and remembers `confirmAction` (the group is not consulted).
    void Open(const std::string& question, std::function<void()> confirmAction);
    // Runs the remembered action, if any, then closes.
    void Confirm();

  private:
    std::function<void()> action;
};

} // namespace game
