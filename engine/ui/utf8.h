#pragma once
// Stepping through UTF-8 text by code point, as a caret moves. Bytes that
// are not valid UTF-8 count as one code point each, so no text can stall
// a caret or a layout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine
{

class Utf8
{
  public:
    // The code point at `index`, and the index after it (U+FFFD for a bad byte).
    static uint32_t Decode(std::string_view text, size_t index, size_t& next);
    // The start of the code point after / before the one at `index`.
    static size_t Next(std::string_view text, size_t index);
    static size_t Previous(std::string_view text, size_t index);
    // `index` moved back to the start of the code point it falls in.
    static size_t Align(std::string_view text, size_t index);
    static size_t Count(std::string_view text);
    // The first `count` code points.
    static std::string_view Prefix(std::string_view text, size_t count);
};

} // namespace engine
