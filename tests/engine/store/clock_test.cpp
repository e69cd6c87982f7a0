/*
 * Checks calendar times to the second and the clocks that hand them out. Text or separate fields
 * become a LocalDateTime only when they name a real date and time in the years 1 to 9999; anything
 * else gives an empty optional. The values are then printed, moved and compared, and a step past
 * either end of the range stops at that end. The clock tests build on the same type: the system
 * clock is held against the C library's local time, and the manual clock is moved by hand.
 */
#include "engine/store/clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace engine
{
namespace
{

// A refused date records a failure here, and the default value lets the test run on without
// reading an empty optional.
LocalDateTime At(int year, int month, int day, int hour, int minute, int second)
{
    std::optional<LocalDateTime> value = LocalDateTime::FromFields(year, month, day, hour, minute, second);
    EXPECT_TRUE(value.has_value());
    return value.value_or(LocalDateTime());
}

TEST(LocalDateTimeTest, TextReadsBackToTheSameSecond)
{
    // Covers both ends of the range, both sides of 1970 and two leap days; 2000 is a leap year
    // because it divides by 400.
    const char* texts[] = {
        "2026-12-23 14:05:09", "0001-01-01 00:00:00", "9999-12-31 23:59:59", "1970-01-01 00:00:00",
        "1969-12-31 23:59:59", "2024-02-29 12:00:00", "2000-02-29 23:59:59", "2026-06-30 00:00:01",
    };
    for (const char* text : texts)
    {
        std::optional<LocalDateTime> value = LocalDateTime::Parse(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(value->ToString(), text);
    }
    // The fields all have different values, so two of them swapped would show, and 5 and 9 need
    // their leading zero in the text.
    LocalDateTime value = At(2026, 12, 23, 14, 5, 9);
    EXPECT_EQ(value.Year(), 2026);
    EXPECT_EQ(value.Month(), 12);
    EXPECT_EQ(value.Day(), 23);
    EXPECT_EQ(value.Hour(), 14);
    EXPECT_EQ(value.Minute(), 5);
    EXPECT_EQ(value.Second(), 9);
    EXPECT_EQ(value.ToString(), "2026-12-23 14:05:09");
}

TEST(LocalDateTimeTest, ParseRejectsEverythingButTheOneForm)
{
    // The texts lack parts, carry extra characters, use other separators or widths, or hold
    // numbers out of range. 1900 divides by 100 but not by 400, so it has no 29 February, and a
    // leap second of 60 is refused.
    const char* texts[] = {
        "",
        "garbage",
        "2026-12-23",
        "2026-12-23 14:05",
        "2026-12-23 14:05:09 ",
        " 2026-12-23 14:05:09",
        "2026-12-23 14:05:09x",
        "2026-12-23 14:05:09.5",
        "2026-12-23T14:05:09",
        "2026/12/23 14:05:09",
        "26-12-23 14:05:09",
        "2026-1-23 14:05:09",
        "2026-12-23 4:05:09",
        "+026-12-23 14:05:09",
        "2026-12-2a 14:05:09",
        "2026-00-10 10:00:00",
        "2026-13-10 10:00:00",
        "2026-12-00 10:00:00",
        "2026-12-32 10:00:00",
        "2026-04-31 10:00:00",
        "2026-02-29 10:00:00",
        "1900-02-29 10:00:00",
        "2026-12-23 24:00:00",
        "2026-12-23 23:60:00",
        "2026-12-23 23:59:60",
        "0000-01-01 00:00:00",
    };
    for (const char* text : texts)
    {
        EXPECT_FALSE(LocalDateTime::Parse(text).has_value()) << '"' << text << '"';
    }
    using namespace std::string_literals;
    // The s suffix keeps the NUL inside the string: 18 characters and the NUL make 19, the length
    // of a valid text, so a length check alone would let it through.
    EXPECT_FALSE(LocalDateTime::Parse("2026-12-23 14:05:0\0"s).has_value());
}

TEST(LocalDateTimeTest, FromFieldsRejectsOutOfRangeFields)
{
    struct Case
    {
        int year, month, day, hour, minute, second;
    };
    // One field at a time is out of range, so no case can pass on the strength of another field's
    // check.
    const Case cases[] = {
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},  {2026, 13, 1, 0, 0, 0},
        {2026, 1, 0, 0, 0, 0},  {2026, 1, 32, 0, 0, 0}, {2026, 2, 29, 0, 0, 0}, {2026, 1, 1, -1, 0, 0},
        {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, 0, -1, 0}, {2026, 1, 1, 0, 60, 0}, {2026, 1, 1, 0, 0, -1},
        {2026, 1, 1, 0, 0, 60}, {-5, 1, 1, 0, 0, 0},    {2026, -1, 1, 0, 0, 0}, {2026, 1, -3, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(LocalDateTime::FromFields(c.year, c.month, c.day, c.hour, c.minute, c.second).has_value())
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST(LocalDateTimeTest, ArithmeticMovesAlongTheCalendar)
{
    struct Case
    {
        const char* from;
        std::int64_t seconds;
        std::int64_t minutes;
        std::int64_t hours;
        const char* to;
    };
    const Case cases[] = {
        {"2026-12-31 23:59:59", 1, 0, 0, "2027-01-01 00:00:00"},
        {"2027-01-01 00:00:00", -1, 0, 0, "2026-12-31 23:59:59"},
        {"2026-12-23 22:30:00", 0, 0, 4, "2026-12-24 02:30:00"},
        {"2026-12-24 02:30:00", 0, 0, -4, "2026-12-23 22:30:00"},
        {"2024-02-28 23:00:00", 0, 0, 1, "2024-02-29 00:00:00"},
        {"2026-02-28 23:00:00", 0, 0, 1, "2026-03-01 00:00:00"},
        {"2026-03-01 00:10:00", 0, -20, 0, "2026-02-28 23:50:00"},
        {"1970-01-01 00:00:00", -86400, 0, 0, "1969-12-31 00:00:00"},
        {"2026-01-01 00:00:00", 0, 0, 24 * 365, "2027-01-01 00:00:00"},
        {"2026-05-05 05:05:05", 55, 54, 18, "2026-05-06 00:00:00"},
        // Saturates at the ends of the range, even for steps that would overflow.
        {"9999-12-31 23:59:00", 120, 0, 0, "9999-12-31 23:59:59"},
        {"0001-01-01 00:00:30", -60, 0, 0, "0001-01-01 00:00:00"},
        {"2026-01-01 00:00:00", INT64_MAX, 0, 0, "9999-12-31 23:59:59"},
        {"2026-01-01 00:00:00", INT64_MIN, 0, 0, "0001-01-01 00:00:00"},
        {"2026-01-01 00:00:00", 0, INT64_MAX, 0, "9999-12-31 23:59:59"},
        {"2026-01-01 00:00:00", 0, 0, INT64_MIN, "0001-01-01 00:00:00"},
    };
    for (const Case& c : cases)
    {
        std::optional<LocalDateTime> from = LocalDateTime::Parse(c.from);
        ASSERT_TRUE(from.has_value()) << c.from;
        // Each step works on the result of the one before: 05:05:05 plus 55 seconds is 05:06:00,
        // plus 54 minutes is 06:00:00, plus 18 hours is midnight of the next day.
        EXPECT_EQ(from->AddSeconds(c.seconds).AddMinutes(c.minutes).AddHours(c.hours).ToString(), c.to)
            << c.from << " + " << c.seconds << "s " << c.minutes << "m " << c.hours << "h";
    }
}

TEST(LocalDateTimeTest, DifferenceAndOrder)
{
    LocalDateTime early = At(2026, 12, 31, 23, 0, 0);
    LocalDateTime late = At(2027, 1, 1, 3, 0, 1);
    // One hour to midnight, then three hours and a second in the new year.
    EXPECT_EQ(late.SecondsSince(early), 4 * 3600 + 1);
    EXPECT_EQ(early.SecondsSince(late), -(4 * 3600 + 1));
    EXPECT_EQ(early.SecondsSince(early), 0);
    EXPECT_EQ(early.AddSeconds(late.SecondsSince(early)), late);

    EXPECT_LT(early, late);
    EXPECT_GT(late, early);
    EXPECT_LE(early, early);
    EXPECT_NE(early, late);
    EXPECT_EQ(early.AddHours(4).AddSeconds(1), late);
    // The earlier time has the larger month, day, hour, minute and second, so the year must decide
    // first.
    EXPECT_LT(At(2026, 12, 31, 23, 59, 59), At(2027, 1, 1, 0, 0, 0));
    EXPECT_LT(At(2026, 2, 1, 0, 0, 0), At(2026, 10, 1, 0, 0, 0));
}

TEST(ClockTest, SystemClockTellsTheLocalTime)
{
    auto local = [](std::time_t t) {
        std::tm fields{};
        localtime_r(&t, &fields);
        // A tm counts years from 1900 and months from 0. Its seconds may reach 60 in a leap
        // second, which FromFields refuses, so they are held to 59.
        return At(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                  std::min(fields.tm_sec, 59));
    };
    // The clock is read between two readings of the system time, so a second that ticks over
    // meanwhile does not fail the test.
    LocalDateTime before = local(std::time(nullptr));
    LocalDateTime now = SystemClock().Now();
    LocalDateTime after = local(std::time(nullptr));
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(ClockTest, AManualClockMovesOnlyWhenTold)
{
    ManualClock manual(At(2026, 12, 23, 14, 5, 9));
    // Read through the base type, so changes made on the ManualClock must show to code that knows
    // only Clock.
    const Clock& clock = manual;
    EXPECT_EQ(clock.Now(), At(2026, 12, 23, 14, 5, 9));
    manual.Advance(3600);
    EXPECT_EQ(clock.Now(), At(2026, 12, 23, 15, 5, 9));
    // Advance takes seconds and can go back: 7200 is two hours, from 15:05:09 to 13:05:09.
    manual.Advance(-7200);
    EXPECT_EQ(clock.Now(), At(2026, 12, 23, 13, 5, 9));
    manual.Set(At(2030, 1, 1, 0, 0, 0));
    EXPECT_EQ(clock.Now(), At(2030, 1, 1, 0, 0, 0));
}

} // namespace
} // namespace engine
