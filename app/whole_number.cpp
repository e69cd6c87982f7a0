#include "app/whole_number.h"

#include <charconv>

std::optional<long> ParseWholeNumber(std::string_view text, long min, long max)
{
    long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
    {
        return std::nullopt;
    }
    return value;
}
