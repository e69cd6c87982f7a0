/*
 * Counts the calls made through the Clipboard interface; text() reads without counting.
 */
#include "engine/platform/headless/headless_clipboard.h"

namespace engine
{

std::string HeadlessClipboard::GetText()
{
    ++reads_;
    return text_;
}

void HeadlessClipboard::SetText(std::string_view text)
{
    ++writes_;
    text_ = std::string(text);
}

} // namespace engine
