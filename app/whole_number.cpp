/*
 * Splits a size at its first 'x' and passes both halves to one strict, range-checked number
 * parser.
 */
#include "app/whole_number.h"

#include <charconv>

std::optional<long> ParseWholeNumber(std::string_view text, long min, long max)
{
    long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first unusable character, so only ptr != end refuses "5x".
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
    {
        return std::nullopt;
    }
    return value;
}

bool ParseScreenSize(std::string_view text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
    {
        return false;
    }
    std::optional<long> w = ParseWholeNumber(text.substr(0, x), 320, 16384);
    std::optional<long> h = ParseWholeNumber(text.substr(x + 1), 180, 16384);
    if (!w || !h)
    {
        return false;
    }
    // Written only once both halves pass; "800x90" leaves both outputs untouched.
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}
