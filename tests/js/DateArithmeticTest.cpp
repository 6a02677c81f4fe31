// Date arithmetic: calendar fields of time values and time values of calendar fields, with
// floored fields, months and dates running on, and the clip range.
#include "js/DateArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Each row pairs the text of a call with its result and the expected number. The calls run while
// the table is built, so the loop below only compares, and the text names the row that failed.
TEST(DateArithmetic, OperationsGiveTheCalendarsValues)
{
    const double NaN = g_Nan;
    // Rows worth tracing: 2000 starts on day 30 * 365 + 7 leap days = 10957, and its 1 March is
    // 10957 + 31 + 29 = 11017. Fields are floored, not cut towards zero: month -0.5 becomes -1,
    // December of the year before, and -1.5 ms becomes -2. Hours and minutes run over: 25 h and 90
    // min give 90000000 + 5400000. For NaN the year is NaN, but the month is -1.
    const struct {
        const char* what;
        double got, expected;
    } cases[] = {
        {"DayFromYear(1970)", DayFromYear(1970), 0},
        {"DayFromYear(1971)", DayFromYear(1971), 365},
        {"DayFromYear(1972)", DayFromYear(1972), 730},
        {"DayFromYear(2000)", DayFromYear(2000), 10957},
        {"DayFromYear(1969)", DayFromYear(1969), -365},
        {"DaysInYear(1900)", DaysInYear(1900), 365},
        {"DaysInYear(2000)", DaysInYear(2000), 366},
        {"DaysInYear(2004)", DaysInYear(2004), 366},
        {"DaysInYear(2100)", DaysInYear(2100), 365},
        {"DaysInYear(-4)", DaysInYear(-4), 366},
        {"YearFromTime(0)", YearFromTime(0), 1970},
        {"YearFromTime(31535999999)", YearFromTime(31535999999), 1970},
        {"YearFromTime(31536000000)", YearFromTime(31536000000), 1971},
        {"YearFromTime(946684800000)", YearFromTime(946684800000), 2000},
        {"YearFromTime(-1)", YearFromTime(-1), 1969},
        {"YearFromTime(8.64e15)", YearFromTime(8.64e15), 275760},
        {"YearFromTime(-8.64e15)", YearFromTime(-8.64e15), -271821},
        {"MakeDay(2000, 0, 1)", MakeDay(2000, 0, 1), 10957},
        {"MakeDay(2000, 2, 1)", MakeDay(2000, 2, 1), 11017},
        {"MakeDay(2001, 2, 1)", MakeDay(2001, 2, 1), 11382},
        {"MakeDay(2000, 10, 1)", MakeDay(2000, 10, 1), 11262},
        {"MakeDay(2000, 12, 1)", MakeDay(2000, 12, 1), MakeDay(2001, 0, 1)},
        {"MakeDay(2000, -1, 1)", MakeDay(2000, -1, 1), MakeDay(1999, 11, 1)},
        {"MakeDay(2000, 0, 0)", MakeDay(2000, 0, 0), MakeDay(1999, 11, 31)},
        {"MakeDay(2000.9, 1.5, 1.9)", MakeDay(2000.9, 1.5, 1.9), MakeDay(2000, 1, 1)},
        {"MakeDay(2000, -0.5, 1)", MakeDay(2000, -0.5, 1), MakeDay(1999, 11, 1)},
        {"MakeDay(Infinity, 0, 1)", MakeDay(INFINITY, 0, 1), NaN},
        {"MakeTime(1, 2, 3, 4)", MakeTime(1, 2, 3, 4), 3723004},
        {"MakeTime(25, 90, 0, 0)", MakeTime(25, 90, 0, 0), 95400000},
        {"MakeTime(0, 0, 0, -1.5)", MakeTime(0, 0, 0, -1.5), -2},
        {"MakeTime(0, 0, 0, NaN)", MakeTime(0, 0, 0, NaN), NaN},
        {"MakeDate(1, 5)", MakeDate(1, 5), 86400005},
        {"MakeDate(NaN, 0)", MakeDate(NaN, 0), NaN},
        {"HourFromTime(14400000)", HourFromTime(14400000), 4},
        {"HourFromTime(14399999)", HourFromTime(14399999), 3},
        {"HourFromTime(-1)", HourFromTime(-1), 23},
        {"MinFromTime(-1)", MinFromTime(-1), 59},
        {"SecFromTime(-1)", SecFromTime(-1), 59},
        {"msFromTime(-1)", msFromTime(-1), 999},
        {"WeekDay(-1)", WeekDay(-1), 3},
        {"WeekDay(0)", WeekDay(0), 4},
        {"TimeWithinDay(-1)", TimeWithinDay(-1), 86399999},
        {"Day(-1)", Day(-1), -1},
        {"MonthFromTime(951782400000)", MonthFromTime(951782400000), 1},
        {"DateFromTime(951782400000)", DateFromTime(951782400000), 29},
        {"MonthFromTime(951868800000)", MonthFromTime(951868800000), 2},
        {"DateFromTime(951868800000)", DateFromTime(951868800000), 1},
        {"MonthFromTime(-1)", MonthFromTime(-1), 11},
        {"DateFromTime(-1)", DateFromTime(-1), 31},
        {"InLeapYear(951782400000)", InLeapYear(951782400000), 1},
        {"CalcTimeFromYear(2000.7)", CalcTimeFromYear(2000.7), 946684800000},
        {"LocalTime(5)", LocalTime(5), 5},
        {"UTC(5)", UTC(5), 5},
        {"TimeClip(8.64e15)", TimeClip(8.64e15), 8.64e15},
        {"TimeClip(8.64e15 + 1)", TimeClip(8.64e15 + 1), NaN},
        {"TimeClip(1.5)", TimeClip(1.5), 1},
        {"TimeClip(-0.5)", TimeClip(-0.5), -1},
        {"TimeClip(-Infinity)", TimeClip(-INFINITY), NaN},
        {"YearFromTime(NaN)", YearFromTime(NaN), NaN},
        {"YearFromTime(Infinity)", YearFromTime(INFINITY), NaN},
        {"MonthFromTime(NaN)", MonthFromTime(NaN), -1},
    };
    // NaN compares unequal even to itself, so rows that expect it need isnan instead of EXPECT_EQ.
    for (const auto& c : cases) {
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(c.got)) << c.what << " gave " << c.got;
        else
            EXPECT_EQ(c.got, c.expected) << c.what;
    }
    // isnan would accept many bit patterns. This pins the one g_Nan has: sign clear, with the
    // exponent and mantissa bits all set.
    double n = g_Nan;
    uint64_t bits;
    memcpy(&bits, &n, sizeof bits);
    EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
}

// The year is the largest one whose start is at or before t: checked on both sides of the start
// of every year of the valid range, before 1970 too.
TEST(DateArithmetic, YearFromTimeFindsEveryYearsStart)
{
    int wrong = 0;
    // The loop starts at -271820 because the earliest valid time, -8.64e15, lies inside -271821,
    // whose own start is out of range. That year is still reached through start - 1.
    for (double y = -271820; y <= 275760; ++y) {
        double start = TimeFromYear(y);
        // The first millisecond of y must give y and the one before it y - 1. Failures are all
        // counted, but only the first five are reported by year.
        if (YearFromTime(start) != y || YearFromTime(start - 1) != y - 1)
            if (++wrong <= 5)
                ADD_FAILURE() << "year " << y;
    }
    EXPECT_EQ(wrong, 0);
}

// Month and date of the first and last day of every month agree with MakeDay, leap years and
// negative years included.
TEST(DateArithmetic, MonthAndDateTakeApartWhatMakeDayBuilds)
{
    // 1900 and 2100 are common years, 2000 and 0 leap years; 275759 is the last year that lies
    // wholly within the valid range.
    const double years[] = {-271821, -1, 0, 1900, 1969, 1970, 2000, 2100, 275759};
    for (double y : years)
        for (int m = 0; m < 12; ++m) {
            double first = MakeDay(y, m, 1) * 86400000.0;
            // Day 0 of the next month is the last day of this one, and 86399999 moves to its last
            // millisecond. For December, m + 1 is 12, which MakeDay carries into the next year.
            double last = MakeDay(y, m + 1, 0) * 86400000.0 + 86399999;
            EXPECT_EQ(YearFromTime(first), y) << y << "/" << m;
            EXPECT_EQ(MonthFromTime(first), m) << y << "/" << m;
            EXPECT_EQ(DateFromTime(first), 1) << y << "/" << m;
            EXPECT_EQ(MonthFromTime(last), m) << y << "/" << m;
            // The length of the month is the distance between two first days: for February 2000,
            // 11017 - 10988 = 29.
            EXPECT_EQ(DateFromTime(last), MakeDay(y, m + 1, 1) - MakeDay(y, m, 1)) << y << "/" << m;
        }
}

} // namespace
