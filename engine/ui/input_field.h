#pragma once
// A text field: a press gives it the keyboard focus and puts the caret
// there; typing, the editing keys, selection (shift, a drag, select-all),
// copy, cut and paste through the Clipboard work on its text. A
// multi-line field keeps line breaks (a whole level's JSON text can be
// pasted into it); a single-line field drops them and ends the edit on
// enter. characterLimit counts code points (0: no limit); what goes beyond
// it is cut off.
//
// The field shows its text through textComponent (a UiText child, clipped
// to its rectangle and scrolled to keep the caret in view) and shows the
// placeholder while the text is empty. It ends the edit (onEndEdit) when
// the focus goes: a press elsewhere, enter in a single-line field, or code.
#include "engine/core/ref.h"
#include "engine/input/text_input_event.h"
#include "engine/render/color.h"
#include "engine/ui/selectable.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Clipboard;

class Graphic;
class UiText;

class InputField : public Selectable, public DragHandler
{
  public:
    enum class LineType
    {
        SINGLE_LINE,
        MULTI_LINE
    };

    LineType lineType = LineType::SINGLE_LINE;
    int characterLimit = 0;
    Ref<UiText> textComponent;
    Ref<Graphic> placeholder;
    Color caretColor{0.1f, 0.1f, 0.1f, 1.0f};
    Color selectionColor{0.55f, 0.75f, 1.0f, 0.6f};
    // After every change of the text, with the new text.
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    // When the edit ends, with the text.
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    const std::string& text() const
    {
        return text_;
    }
    // Replaces the text (cut to the limit and, single-line, to one line); the caret goes to its end.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    bool isFocused() const
    {
        return focused_;
    }
    // Takes the focus (through the event system, so a press elsewhere takes it away again).
    void ActivateInputField();
    void DeactivateInputField();

    // Byte offsets into the text, always at the start of a code point.
    size_t caretPosition() const
    {
        return caret_;
    }
    size_t selectionAnchor() const
    {
        return anchor_;
    }
    void SetCaretPosition(size_t index);
    // Selects from `anchor` to `caret` (either way round).
    void SetSelection(size_t anchor, size_t caret);
    void SelectAll();
    bool hasSelection() const
    {
        return anchor_ != caret_;
    }
    std::string selectedText() const;

    // Types `text` at the caret, over the selection.
    void Insert(std::string_view text);
    void Copy();
    void Cut();
    void Paste();
    // One piece of typing (the event system hands the focused field the frame's typing).
    void ProcessTextInput(const TextInputEvent& event);

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerPress(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void Update() override;

  private:
    // The run's clipboard service; null when the run has none.
    Clipboard* SystemClipboard() const;
    void Focus();
    void Unfocus();
    void DeleteSelection();
    // The text as this field may hold it: line breaks normalised or dropped.
    std::string Clean(std::string_view text) const;
    void Changed(bool notify);
    void Moved();
    void Refresh();
    void KeepCaretInView();
    size_t LineStart(size_t index) const;
    size_t LineEnd(size_t index) const;
    size_t VerticalMove(size_t index, int lines) const;

    std::string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    bool focused_ = false;
};

} // namespace engine
