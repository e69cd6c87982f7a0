#pragma once
// Command-line numbers: the whole text must be a decimal whole number within
// the range, so "abc", "5x", "" and "99999999999" are refused instead of being
// read as 0, 5 or a wrapped value.
#include <optional>
#include <string_view>

std::optional<long> ParseWholeNumber(std::string_view text, long min, long max);

// A window or picture size "WIDTHxHEIGHT", from 320 × 180 to 16384 × 16384.
bool ParseScreenSize(std::string_view text, int& width, int& height);
