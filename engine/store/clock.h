#pragma once
// Local date and time: the wall-clock value the gem machine keeps in the store, and the clock that tells it.
//
// LocalDateTime is a local wall-clock reading to the second, without a time zone: arithmetic moves along the
// calendar (a day is always 86400 seconds, daylight-saving jumps are not modelled). Values stay within
// 0001-01-01 00:00:00 ... 9999-12-31 23:59:59; arithmetic saturates at those ends, so every value has a text
// form that parses back to itself.
//
// Behaviours do not read a clock themselves; what needs the time asks the run's Clock service, which the
// platform provides (a SystemClock) and tests replace with a ManualClock.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

class LocalDateTime
{
  public:
    // 1970-01-01 00:00:00.
    LocalDateTime() = default;

    // Null when a field is out of range (month 1-12, day within the month, hour 0-23, minute and second 0-59,
    // year 1-9999).
    static std::optional<LocalDateTime> FromFields(int year, int month, int day, int hour, int minute, int second);
    // Reads exactly the form ToString writes, "YYYY-MM-DD HH:MM:SS"; null for anything else, including
    // surrounding spaces and trailing text.
    static std::optional<LocalDateTime> Parse(std::string_view text);
    std::string ToString() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    LocalDateTime AddSeconds(std::int64_t seconds) const;
    LocalDateTime AddMinutes(std::int64_t minutes) const;
    LocalDateTime AddHours(std::int64_t hours) const;
    // This moment minus earlier, in seconds (negative when earlier is later).
    std::int64_t SecondsSince(const LocalDateTime& earlier) const;

    auto operator<=>(const LocalDateTime&) const = default;

  private:
    explicit LocalDateTime(std::int64_t secondsSinceEpoch) : seconds(secondsSinceEpoch)
    {
    }

    // Seconds since 1970-01-01 00:00:00 on the local calendar.
    std::int64_t seconds = 0;
};

class Clock
{
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock
{
  public:
    LocalDateTime Now() const override;
};

// A clock that moves only when told; for tests and replays.
class ManualClock : public Clock
{
  public:
    ManualClock() = default;
    explicit ManualClock(const LocalDateTime& start) : now(start)
    {
    }

    LocalDateTime Now() const override
    {
        return now;
    }
    void Set(const LocalDateTime& value)
    {
        now = value;
    }
    void Advance(std::int64_t seconds)
    {
        now = now.AddSeconds(seconds);
    }

  private:
    LocalDateTime now;
};

} // namespace engine
