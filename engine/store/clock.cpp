/*
 * Keeps a calendar reading as one signed count of seconds from 1970 and works out its fields on
 * demand. Text goes through Parse to FromFields, where ranges are checked; the getters come back
 * through DateOf and SecondOfDay, both built on FloorDiv so that moments before 1970 read
 * correctly. The Add methods end in AddSeconds, which clamps first the step and then the result.
 * SystemClock passes the C library's broken-down time through the same FromFields.
 */
#include "engine/store/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine
{
namespace
{

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// Days from 1970-01-01, negative before it: 1970-01-02 gives 1 and 1969-12-31 gives -1. Callers
// must pass a date that exists, as nothing is checked here.
constexpr std::int64_t DaysFromCivil(int year, int month, int day)
{
    return std::chrono::sys_days{std::chrono::year_month_day{std::chrono::year{year},
                                                             std::chrono::month{static_cast<unsigned>(month)},
                                                             std::chrono::day{static_cast<unsigned>(day)}}}
        .time_since_epoch()
        .count();
}

constexpr std::int64_t MIN_SECONDS = DaysFromCivil(1, 1, 1) * SECONDS_PER_DAY;
constexpr std::int64_t MAX_SECONDS = DaysFromCivil(9999, 12, 31) * SECONDS_PER_DAY + SECONDS_PER_DAY - 1;
// No step between two valid values is longer than this; larger steps are clamped to it before any arithmetic.
constexpr std::int64_t SPAN = MAX_SECONDS - MIN_SECONDS;

// Rounds down, where / rounds towards zero: -1 / 86400 is 0, but second -1 belongs to day -1,
// 1969-12-31. The divisor must be positive.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor)
{
    std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

std::chrono::year_month_day DateOf(std::int64_t seconds)
{
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{FloorDiv(seconds, SECONDS_PER_DAY)}}};
}

// Stays within 0 to 86399 before 1970 too: -1 gives -1 + 86400 = 86399, which reads as 23:59:59.
std::int64_t SecondOfDay(std::int64_t seconds)
{
    return seconds - FloorDiv(seconds, SECONDS_PER_DAY) * SECONDS_PER_DAY;
}

// Reads a run of decimal digits; false if any is not a digit.
bool ReadDigits(std::string_view text, int& value)
{
    value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
        {
            return false;
        }
        // Parse passes at most four digits, so this cannot overflow an int.
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

std::optional<LocalDateTime> LocalDateTime::FromFields(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
    {
        return std::nullopt;
    }
    std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}};
    // The test above accepts day 31 in any month; ok() knows month lengths and leap years, so
    // 2023-02-29 is refused and 2024-02-29 kept.
    if (!date.ok())
    {
        return std::nullopt;
    }
    return LocalDateTime(DaysFromCivil(year, month, day) * SECONDS_PER_DAY + hour * 3600 + minute * 60 + second);
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text)
{
    // "YYYY-MM-DD HH:MM:SS"
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
    {
        return std::nullopt;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!ReadDigits(text.substr(0, 4), year) || !ReadDigits(text.substr(5, 2), month) ||
        !ReadDigits(text.substr(8, 2), day) || !ReadDigits(text.substr(11, 2), hour) ||
        !ReadDigits(text.substr(14, 2), minute) || !ReadDigits(text.substr(17, 2), second))
    {
        return std::nullopt;
    }
    return FromFields(year, month, day, hour, minute, second);
}

std::string LocalDateTime::ToString() const
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(),
                  Second());
    return buffer;
}

int LocalDateTime::Year() const
{
    return static_cast<int>(DateOf(seconds).year());
}

int LocalDateTime::Month() const
{
    return static_cast<int>(static_cast<unsigned>(DateOf(seconds).month()));
}

int LocalDateTime::Day() const
{
    return static_cast<int>(static_cast<unsigned>(DateOf(seconds).day()));
}

int LocalDateTime::Hour() const
{
    return static_cast<int>(SecondOfDay(seconds) / 3600);
}

int LocalDateTime::Minute() const
{
    // At 3725 seconds into the day, 62 whole minutes have passed and 62 % 60 leaves 2, as in
    // 01:02:05.
    return static_cast<int>(SecondOfDay(seconds) / 60 % 60);
}

int LocalDateTime::Second() const
{
    return static_cast<int>(SecondOfDay(seconds) % 60);
}

LocalDateTime LocalDateTime::AddSeconds(std::int64_t delta) const
{
    // Clamping the step first keeps the sum from overflowing 64 bits. SPAN still reaches either
    // end from any value, so the result is unchanged.
    delta = std::clamp(delta, -SPAN, SPAN);
    return LocalDateTime(std::clamp(seconds + delta, MIN_SECONDS, MAX_SECONDS));
}

LocalDateTime LocalDateTime::AddMinutes(std::int64_t minutes) const
{
    // Clamped before the multiplication, which could overflow. The extra 1 makes up for the
    // remainder SPAN / 60 drops, so a huge step still saturates.
    return AddSeconds(std::clamp(minutes, -SPAN / 60 - 1, SPAN / 60 + 1) * 60);
}

LocalDateTime LocalDateTime::AddHours(std::int64_t hours) const
{
    return AddSeconds(std::clamp(hours, -SPAN / 3600 - 1, SPAN / 3600 + 1) * 3600);
}

std::int64_t LocalDateTime::SecondsSince(const LocalDateTime& earlier) const
{
    return seconds - earlier.seconds;
}

LocalDateTime SystemClock::Now() const
{
    std::time_t now = std::time(nullptr);
    std::tm fields{};
    // UTC stands in when the local conversion fails; if both fail, the result is 1970-01-01
    // 00:00:00.
    if (localtime_r(&now, &fields) == nullptr && gmtime_r(&now, &fields) == nullptr)
    {
        return LocalDateTime();
    }
    // A leap second reads as the second before it.
    std::optional<LocalDateTime> value =
        LocalDateTime::FromFields(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                                  fields.tm_min, std::min(fields.tm_sec, 59));
    return value.value_or(LocalDateTime());
}

} // namespace engine
