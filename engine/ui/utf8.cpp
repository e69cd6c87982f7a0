/*
 * Decodes UTF-8 and finds code point boundaries in both directions. Decode is the base: the other
 * methods step with it or use it to check that a sequence really covers a given index. Indices are
 * byte offsets, and those past the end are treated as the end.
 */
#include "engine/ui/utf8.h"

#include <algorithm>

namespace engine
{
namespace
{
bool IsContinuation(unsigned char c)
{
    return (c & 0xC0u) == 0x80u;
}
} // namespace

uint32_t Utf8::Decode(std::string_view text, size_t index, size_t& next)
{
    constexpr uint32_t REPLACEMENT = 0xFFFD;
    if (index >= text.size())
    {
        next = text.size();
        return 0;
    }
    const auto c = static_cast<unsigned char>(text[index]);
    // The failure returns below leave next here, so a bad or cut-off sequence uses up one byte and
    // a loop over the text still moves forward.
    next = index + 1;
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80u)
    {
        return c;
    }
    if ((c & 0xE0u) == 0xC0u)
    {
        extra = 1;
        cp = c & 0x1Fu;
    }
    else if ((c & 0xF0u) == 0xE0u)
    {
        extra = 2;
        cp = c & 0x0Fu;
    }
    else if ((c & 0xF8u) == 0xF0u)
    {
        extra = 3;
        cp = c & 0x07u;
    }
    else
    {
        return REPLACEMENT;
    }
    if (index + static_cast<size_t>(extra) >= text.size())
    {
        return REPLACEMENT;
    }
    for (int k = 1; k <= extra; ++k)
    {
        const auto d = static_cast<unsigned char>(text[index + static_cast<size_t>(k)]);
        if (!IsContinuation(d))
        {
            return REPLACEMENT;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 130 to 8364, which is
        // U+20AC.
        cp = (cp << 6) | (d & 0x3Fu);
    }
    next = index + 1 + static_cast<size_t>(extra);
    return cp;
}

size_t Utf8::Next(std::string_view text, size_t index)
{
    if (index >= text.size())
    {
        return text.size();
    }
    size_t next = index;
    Decode(text, index, next);
    return next;
}

size_t Utf8::Previous(std::string_view text, size_t index)
{
    index = std::min(index, text.size());
    if (index == 0)
    {
        return 0;
    }
    // Back over continuation bytes to a lead byte whose code point ends here.
    size_t start = index - 1;
    size_t limit = index >= 4 ? index - 4 : 0;
    while (start > limit && IsContinuation(static_cast<unsigned char>(text[start])))
    {
        --start;
    }
    size_t next = start;
    Decode(text, start, next);
    // If the sequence found does not end exactly at index, the last byte stands alone: for 61 80
    // and index 2, decoding from 0 ends at 1, so the result is 1.
    return next == index ? start : index - 1;
}

size_t Utf8::Align(std::string_view text, size_t index)
{
    if (index >= text.size())
    {
        return text.size();
    }
    if (!IsContinuation(static_cast<unsigned char>(text[index])))
    {
        return index;
    }
    for (size_t back = 1; back <= 3 && back <= index; ++back)
    {
        const size_t start = index - back;
        if (!IsContinuation(static_cast<unsigned char>(text[start])))
        {
            size_t next = start;
            Decode(text, start, next);
            // Moves back only if the sequence reaches past index: in C3 A9 index 1 becomes 0, but
            // in 61 80 it stays 1.
            return next > index ? start : index;
        }
    }
    return index;
}

size_t Utf8::Count(std::string_view text)
{
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i = Next(text, i))
    {
        ++n;
    }
    return n;
}

std::string_view Utf8::Prefix(std::string_view text, size_t count)
{
    size_t i = 0;
    for (size_t k = 0; k < count && i < text.size(); ++k)
    {
        i = Next(text, i);
    }
    return text.substr(0, i);
}

} // namespace engine
