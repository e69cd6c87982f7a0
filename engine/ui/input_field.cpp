/*
 * Edits UTF-8 text kept in text_, with caret_ and anchor_ as byte offsets whose span is the
 * selection. Being selected gives the field the focus through OnSelect, and ProcessTextInput then
 * turns typing into edits and caret moves. Edits end in Changed and caret moves in Moved, which
 * copies the state to the text component with Refresh before it scrolls the caret into view.
 * Listeners are told last, when field and component agree.
 */
#include "engine/ui/input_field.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/clipboard.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/utf8.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Looking at single bytes is enough: every byte of a multi-byte UTF-8 character is 0x80 or above,
// so none can match a separator.
bool IsSeparator(char c)
{
    return c == ' ' || c == '\n' || c == '\t';
}

// Skips separators first, then the word. From the end of "ab cd " (6) it passes the space to 5 and
// the letters to 3, the start of "cd".
size_t WordLeft(std::string_view t, size_t i)
{
    while (i > 0 && IsSeparator(t[i - 1]))
    {
        --i;
    }
    while (i > 0 && !IsSeparator(t[i - 1]))
    {
        i = Utf8::Previous(t, i);
    }
    return i;
}

// Skips the word first, then the separators, so it stops where the next word begins: from 0 in "ab
// cd" it passes 2 and ends at 3.
size_t WordRight(std::string_view t, size_t i)
{
    while (i < t.size() && !IsSeparator(t[i]))
    {
        i = Utf8::Next(t, i);
    }
    while (i < t.size() && IsSeparator(t[i]))
    {
        ++i;
    }
    return i;
}

void Notify(const std::vector<std::function<void(const std::string&)>>& listeners, const std::string& text,
            const char* what)
{
    // Copied so that a listener may add or remove listeners during the loop. The text is passed by
    // reference: if a listener sets the field's text, those after it receive the new one.
    auto copy = listeners;
    for (auto& listener : copy)
    {
        if (listener)
        {
            Runtime::Guard(what, [&] { listener(text); });
        }
    }
}
} // namespace

std::string InputField::Clean(std::string_view text) const
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c == '\r')
        {
            // "\r\n" and a lone "\r" are both one line break.
            if (i + 1 < text.size() && text[i + 1] == '\n')
            {
                // Only the "\r" is dropped; the next pass handles the "\n". So "a\r\nb" becomes
                // "a\nb" in a multi-line field and "ab" in a single-line one.
                continue;
            }
            c = '\n';
        }
        if (c == '\n' && lineType == LineType::SINGLE_LINE)
        {
            continue;
        }
        // Other control characters have no glyph and no place in a field.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')
        {
            // The unsigned cast in the test matters: where char is signed, the bytes of multi-byte
            // characters are negative and would be dropped here.
            continue;
        }
        out += c;
    }
    // Applied after the filtering, so dropped characters use up none of the limit. Zero or less
    // means no limit.
    if (characterLimit > 0)
    {
        out = std::string(Utf8::Prefix(out, static_cast<size_t>(characterLimit)));
    }
    return out;
}

void InputField::SetText(std::string_view text)
{
    std::string cleaned = Clean(text);
    // Compared after cleaning, so input that differs only in dropped characters notifies nobody,
    // and before the move below empties `cleaned`.
    const bool changed = cleaned != text_;
    text_ = std::move(cleaned);
    caret_ = anchor_ = text_.size();
    Changed(changed);
}

void InputField::SetTextWithoutNotify(std::string_view text)
{
    text_ = Clean(text);
    caret_ = anchor_ = text_.size();
    Changed(false);
}

void InputField::ActivateInputField()
{
    if (!IsInteractable())
    {
        return;
    }
    if (EventSystem* events = gameObject().runtime().GetSystem<EventSystem>())
    {
        events->SetSelected(this);
    }
    // Normally focused already through OnSelect, and then this does nothing. It is needed when
    // there is no event system, or when the field was still selected but had lost the focus.
    Focus();
}

void InputField::DeactivateInputField()
{
    // Comes first, so the OnDeselect that follows finds the field unfocused and the end of the
    // edit is reported once.
    Unfocus();
    if (EventSystem* events = gameObject().runtime().GetSystem<EventSystem>(); events && events->selected() == this)
    {
        events->SetSelected(nullptr);
    }
}

void InputField::Focus()
{
    if (focused_ || !IsInteractable())
    {
        return;
    }
    focused_ = true;
    Moved();
}

void InputField::Unfocus()
{
    // Unlike Focus, this does not ask IsInteractable: a field locked while focused can still end
    // its edit.
    if (!focused_)
    {
        return;
    }
    // Cleared before the listeners run, so one that deactivates the field does not set off a
    // second report.
    focused_ = false;
    anchor_ = caret_;
    Refresh();
    Notify(onEndEdit, text_, "Input field end edit");
}

void InputField::SetCaretPosition(size_t index)
{
    SetSelection(index, index);
}

void InputField::SetSelection(size_t anchor, size_t caret)
{
    // An index past the end becomes the end, so 9 in a five-byte text gives 5. The anchor may lie
    // on either side of the caret; code that needs the range sorts the two.
    anchor_ = Utf8::Align(text_, std::min(anchor, text_.size()));
    caret_ = Utf8::Align(text_, std::min(caret, text_.size()));
    Moved();
}

void InputField::SelectAll()
{
    SetSelection(0, text_.size());
}

std::string InputField::selectedText() const
{
    const size_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    return text_.substr(a, b - a);
}

// Leaves telling the listeners to the caller, so that Insert can replace a selection with one
// notification. Without a selection it erases nothing.
void InputField::DeleteSelection()
{
    const size_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    text_.erase(a, b - a);
    caret_ = anchor_ = a;
}

void InputField::Insert(std::string_view text)
{
    std::string in = Clean(text);
    // Taken before the deletion: replacing a selection with nothing is still a change.
    const bool hadSelection = hasSelection();
    DeleteSelection();
    // Room is counted after the selection is gone. With a limit of 5, "abcde" with "cd" selected
    // and "xyz" inserted, three characters remain, two fit, and the result is "abxye". A text
    // already at or over the limit takes nothing, which also keeps the unsigned subtraction from
    // wrapping.
    if (characterLimit > 0)
    {
        const size_t have = Utf8::Count(text_);
        const size_t limit = static_cast<size_t>(characterLimit);
        in = have >= limit ? std::string() : std::string(Utf8::Prefix(in, limit - have));
    }
    text_.insert(caret_, in);
    caret_ += in.size();
    anchor_ = caret_;
    Changed(hadSelection || !in.empty());
}

// Asks the run's services on each use; the result may be null, which Copy, Cut and Paste allow
// for.
Clipboard* InputField::SystemClipboard() const
{
    return gameObject().runtime().services().Find<Clipboard>();
}

void InputField::Copy()
{
    Clipboard* clipboard = SystemClipboard();
    if (clipboard && hasSelection())
    {
        clipboard->SetText(selectedText());
    }
}

void InputField::Cut()
{
    // Without a clipboard the text stays: cutting it would lose it.
    Clipboard* clipboard = SystemClipboard();
    if (!clipboard || !hasSelection())
    {
        return;
    }
    clipboard->SetText(selectedText());
    DeleteSelection();
    Changed(true);
}

void InputField::Paste()
{
    if (Clipboard* clipboard = SystemClipboard())
    {
        // Goes through Insert, so pasted text is cleaned, cut to the limit and put in place of the
        // selection like typed text.
        Insert(clipboard->GetText());
    }
}

size_t InputField::LineStart(size_t index) const
{
    UiText* tc = textComponent.get();
    if (!tc)
    {
        // The search starts one before the index, so a break right at the caret ends this line
        // rather than starting it. In "ab\ncd", index 2 gives 0 and index 3 gives 3. Index 0 is
        // kept apart because subtracting one would wrap.
        const size_t nl = index == 0 ? std::string::npos : text_.rfind('\n', index - 1);
        return nl == std::string::npos ? 0 : nl + 1;
    }
    const TextLayout& layout = tc->Layout();
    // With a text component the lines are those laid out, soft breaks included.
    return layout.lines().empty() ? 0 : layout.lines()[layout.LineOf(index)].begin;
}

size_t InputField::LineEnd(size_t index) const
{
    UiText* tc = textComponent.get();
    if (!tc)
    {
        const size_t nl = text_.find('\n', index);
        return nl == std::string::npos ? text_.size() : nl;
    }
    const TextLayout& layout = tc->Layout();
    if (layout.lines().empty())
    {
        return text_.size();
    }
    const TextLayout::Line& line = layout.lines()[layout.LineOf(index)];
    // At a soft break the end of the line is the next line's start: stop one before it.
    return line.hardBreak || line.end == line.begin ? line.end : Utf8::Previous(text_, line.end);
}

// Only the sign of `lines` counts: the caret moves one line at a time. Without a text component
// there are no lines to follow, so it goes to the start or end of the text.
size_t InputField::VerticalMove(size_t index, int lines) const
{
    UiText* tc = textComponent.get();
    if (!tc)
    {
        return lines < 0 ? 0 : text_.size();
    }
    const TextLayout& layout = tc->Layout();
    const size_t count = layout.lines().size();
    const size_t line = layout.LineOf(index);
    if (lines < 0 && line == 0)
    {
        return 0;
    }
    // Down on the last line goes to the end of the text; the test also holds when the layout has
    // no lines.
    if (lines > 0 && line + 1 >= count)
    {
        return text_.size();
    }
    const size_t target = lines < 0 ? line - 1 : line + 1;
    // The column comes from the current caret, not from where a run of moves began, so passing
    // through a short line can shift it.
    return layout.IndexAt(target, layout.XOf(index));
}

void InputField::ProcessTextInput(const TextInputEvent& e)
{
    using Kind = TextInputEvent::Kind;
    if (!focused_ || !IsInteractable())
    {
        return;
    }
    // With shift the anchor stays behind, which starts or extends a selection; without it the
    // selection collapses onto the caret.
    auto move = [&](size_t to) {
        caret_ = to;
        if (!e.shift)
        {
            anchor_ = caret_;
        }
        Moved();
    };
    const size_t lo = std::min(anchor_, caret_), hi = std::max(anchor_, caret_);
    switch (e.kind)
    {
    case Kind::TEXT:
        Insert(e.text);
        break;
    case Kind::BACKSPACE:
        // With nothing selected, the previous character becomes the selection and is deleted the
        // same way. At the start of the text nothing gets selected, so no change is reported.
        if (!hasSelection() && caret_ > 0)
        {
            anchor_ = Utf8::Previous(text_, caret_);
        }
        if (hasSelection())
        {
            DeleteSelection();
            Changed(true);
        }
        break;
    case Kind::DELETE_FORWARD:
        if (!hasSelection() && caret_ < text_.size())
        {
            anchor_ = Utf8::Next(text_, caret_);
        }
        if (hasSelection())
        {
            DeleteSelection();
            Changed(true);
        }
        break;
    case Kind::LEFT:
        // Without shift, an arrow key closes a selection at its edge instead of stepping: with 2
        // to 5 selected, LEFT goes to 2 and RIGHT to 5.
        if (hasSelection() && !e.shift)
        {
            move(lo);
        }
        else
        {
            move(e.word ? WordLeft(text_, caret_) : Utf8::Previous(text_, caret_));
        }
        break;
    case Kind::RIGHT:
        if (hasSelection() && !e.shift)
        {
            move(hi);
        }
        else
        {
            move(e.word ? WordRight(text_, caret_) : Utf8::Next(text_, caret_));
        }
        break;
    case Kind::UP:
    case Kind::DOWN:
        if (lineType == LineType::MULTI_LINE)
        {
            move(VerticalMove(caret_, e.kind == Kind::UP ? -1 : 1));
        }
        break;
    case Kind::HOME:
        // With `word` set, HOME and END go to the ends of the whole text instead of the line.
        move(e.word ? 0 : LineStart(caret_));
        break;
    case Kind::END:
        move(e.word ? text_.size() : LineEnd(caret_));
        break;
    case Kind::ENTER:
        if (lineType == LineType::MULTI_LINE)
        {
            // Passes through Clean, which keeps line breaks in this line type, and counts against
            // the character limit.
            Insert("\n");
        }
        else
        {
            // In a single-line field Enter finishes the edit and gives up the selection.
            DeactivateInputField();
        }
        break;
    case Kind::SELECT_ALL:
        SelectAll();
        break;
    case Kind::COPY:
        Copy();
        break;
    case Kind::CUT:
        Cut();
        break;
    case Kind::PASTE:
        Paste();
        break;
    }
}

void InputField::Changed(bool notify)
{
    // Before the listeners, so that they find the text component already up to date.
    Moved();
    if (notify)
    {
        Notify(onValueChanged, text_, "Input field value changed");
    }
}

void InputField::Moved()
{
    if (UiText* tc = textComponent.get())
    {
        tc->decoration.blinkStart = Time::frameCount();
    }
    // Has to precede the scrolling, which measures the caret in the component's own text.
    Refresh();
    KeepCaretInView();
}

void InputField::Refresh()
{
    if (UiText* tc = textComponent.get())
    {
        if (tc->text != text_)
        {
            tc->text = text_;
        }
        UiText::Decoration& d = tc->decoration;
        d.show = focused_;
        d.caret = caret_;
        d.selectionBegin = std::min(anchor_, caret_);
        d.selectionEnd = std::max(anchor_, caret_);
        // The colours are copied each time, so a change made by game code shows at the next
        // refresh.
        d.caretColor = caretColor;
        d.selectionColor = selectionColor;
    }
    if (Graphic* p = placeholder.get())
    {
        // Depends on the text alone: the placeholder stays while an empty field has the focus.
        p->SetEnabled(text_.empty());
    }
}

void InputField::KeepCaretInView()
{
    UiText* tc = textComponent.get();
    RectTransform* rt = tc ? tc->rectTransform() : nullptr;
    if (!rt)
    {
        return;
    }
    const Vec2 size = rt->size();
    const Vec2 at = tc->CaretOffset(caret_);
    const float lh = tc->lineHeight();
    Vec2 scroll = tc->scroll;
    if (at.y < scroll.y)
    {
        scroll.y = at.y;
    }
    else if (at.y + lh > scroll.y + size.y)
    {
        // Scrolls just far enough to show the caret's whole line: at y 80 with line height 20 in a
        // field 60 high, the scroll becomes 40.
        scroll.y = at.y + lh - size.y;
    }
    if (!tc->wrap)
    {
        // Room for the caret itself at the right edge.
        const float margin = 4.0f;
        if (at.x < scroll.x)
        {
            scroll.x = at.x;
        }
        else if (at.x + margin > scroll.x + size.x)
        {
            // In a field 100 wide, a caret at x 120 gives a scroll of 24, margin included.
            scroll.x = at.x + margin - size.x;
        }
    }
    else
    {
        // Wrapped text does not scroll sideways; this also clears an offset left from before
        // wrapping was turned on.
        scroll.x = 0.0f;
    }
    const float s = tc->scaleOnScreen();
    // The layout's height is in screen pixels and the scroll in canvas units, hence the division;
    // a scale of zero counts as no content.
    const float contentHeight = s > 0.0f ? tc->Layout().height() / s : 0.0f;
    // Pulls the view back when the text has become shorter. The inner max keeps the upper bound
    // from going below zero, which std::clamp requires.
    scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, contentHeight - size.y));
    scroll.x = std::max(0.0f, scroll.x);
    tc->scroll = scroll;
}

void InputField::OnSelect()
{
    Focus();
}

void InputField::OnDeselect()
{
    Unfocus();
}

void InputField::OnPointerPress(const PointerEvent& event)
{
    Selectable::OnPointerPress(event);
    // The event system selects the field before it delivers the press, so an interactable field
    // normally has the focus by now.
    if (!focused_)
    {
        return;
    }
    UiText* tc = textComponent.get();
    // Puts the anchor here too, as the fixed end of a selection that a following drag extends.
    SetCaretPosition(tc ? tc->IndexAtScreenPoint(event.position) : text_.size());
}

void InputField::OnBeginDrag(const PointerEvent& event)
{
    // The event system sends no OnDrag for the step that begins a drag, so the selection is
    // extended here.
    OnDrag(event);
}

void InputField::OnDrag(const PointerEvent& event)
{
    if (!focused_)
    {
        return;
    }
    if (UiText* tc = textComponent.get())
    {
        SetSelection(anchor_, tc->IndexAtScreenPoint(event.position));
    }
}

// Nothing is left to do: each drag step has already stored its selection.
void InputField::OnEndDrag(const PointerEvent& event)
{
    (void)event;
}

void InputField::Update()
{
    // A text component set (or changed) after the field's own changes shows the text too.
    Refresh();
}

} // namespace engine
