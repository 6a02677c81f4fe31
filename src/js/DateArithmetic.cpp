// Date arithmetic: the calendar of time values in double arithmetic, local time being UTC.
// Fields are floored (not truncated toward zero), so negative fractions go down, and "modulo"
// is the non-negative remainder.

#include "js/DateArithmetic.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <ctime>

const double g_Nan = std::bit_cast<double>(UINT64_C(0x7FFFFFFFFFFFFFFF));

const double g_MonthTime[12] = {
    0.0,           2678400000.0,  5097600000.0,  7776000000.0,  10368000000.0, 13046400000.0,
    15638400000.0, 18316800000.0, 20995200000.0, 23587200000.0, 26265600000.0, 28857600000.0,
};

namespace {

constexpr double MS_PER_DAY = 86400000.0;
constexpr double MS_PER_HOUR = 3600000.0;
constexpr double MS_PER_MINUTE = 60000.0;
constexpr double MS_PER_SECOND = 1000.0;
// The mean Gregorian year, for the first guess of a time value's year.
constexpr double MS_PER_MEAN_YEAR = 365.2425 * MS_PER_DAY;

// x modulo y with the sign of y (y > 0): the non-negative remainder.
double Modulo(double x, double y)
{
    double r = std::fmod(x, y);
    if (r < 0)
        r += y;
    // NOTE: a tiny negative remainder plus y rounds to y itself.
    return r >= y ? 0.0 : r;
}

} // namespace

double DateGetNow() { return (double)time(nullptr) * 1000.0; }

double Day(double t) { return std::floor(t / MS_PER_DAY); }

double TimeWithinDay(double t) { return Modulo(t, MS_PER_DAY); }

double DaysInYear(double y)
{
    if (Modulo(y, 4) != 0)
        return 365;
    if (Modulo(y, 100) != 0)
        return 366;
    return Modulo(y, 400) == 0 ? 366 : 365;
}

double DayFromYear(double y)
{
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) + std::floor((y - 1601) / 400);
}

double TimeFromYear(double y) { return MS_PER_DAY * DayFromYear(y); }

// The year is guessed from the mean year length and then corrected: the guess is within a year
// of the answer throughout the valid range, so each loop runs at most a step or two. The
// bound only matters far outside that range, where whole years no longer step exactly.
double YearFromTime(double t)
{
    if (!std::isfinite(t))
        return g_Nan;
    double y = std::floor(t / MS_PER_MEAN_YEAR) + 1970;
    for (int i = 0; i < 64 && TimeFromYear(y) > t; ++i)
        y -= 1;
    for (int i = 0; i < 64 && TimeFromYear(y + 1) <= t; ++i)
        y += 1;
    return y;
}

double InLeapYear(double t) { return DaysInYear(YearFromTime(t)) == 366 ? 1 : 0; }

double DayWithinYear(double t) { return Day(t) - DayFromYear(YearFromTime(t)); }

double MonthFromTime(double t)
{
    double d = DayWithinYear(t), leap = InLeapYear(t);
    if (0 <= d && d < 31)
        return 0;
    // The first day of March to December in a common year; a leap year moves them by one.
    static const double starts[11] = {59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    if (31 <= d && d < starts[0] + leap)
        return 1;
    for (int m = 2; m < 12; ++m)
        if (starts[m - 2] + leap <= d && d < starts[m - 1] + leap)
            return m;
    return -1;
}

double DateFromTime(double t)
{
    // What the day within the year loses to the months before; from March on, the leap day too.
    static const double before[12] = {-1, 30, 58, 89, 119, 150, 180, 211, 242, 272, 303, 333};
    double d = DayWithinYear(t), leap = InLeapYear(t);
    int m = (int)MonthFromTime(t);
    if (m < 0) // a day outside its year takes December's formula
        m = 11;
    return d - before[m] - (m >= 2 ? leap : 0);
}

double WeekDay(double t) { return Modulo(Day(t) + 4, 7); }

double LocalTime(double t) { return t; }

double UTC(double t) { return t; }

double HourFromTime(double t) { return Modulo(std::floor(t / MS_PER_HOUR), 24); }

double MinFromTime(double t) { return Modulo(std::floor(t / MS_PER_MINUTE), 60); }

double SecFromTime(double t) { return Modulo(std::floor(t / MS_PER_SECOND), 60); }

double msFromTime(double t) { return Modulo(t, MS_PER_SECOND); }

double MakeTime(double hour, double min, double sec, double ms)
{
    if (!std::isfinite(hour) || !std::isfinite(min) || !std::isfinite(sec) || !std::isfinite(ms))
        return g_Nan;
    return std::floor(hour) * MS_PER_HOUR + std::floor(min) * MS_PER_MINUTE + std::floor(sec) * MS_PER_SECOND +
           std::floor(ms);
}

double CalcTimeFromYear(double y) { return TimeFromYear(std::floor(y)); }

double MakeDay(double year, double month, double date)
{
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date))
        return g_Nan;
    double y = std::floor(year), m = std::floor(month), dt = std::floor(date);
    double ym = y + std::floor(m / 12);
    int mn = (int)Modulo(m, 12); // a whole number 0 to 11
    double start = CalcTimeFromYear(ym) + g_MonthTime[mn];
    if (mn >= 2 && DaysInYear(ym) == 366)
        start += MS_PER_DAY;
    return Day(start) + dt - 1;
}

double MakeDate(double day, double time)
{
    if (!std::isfinite(day) || !std::isfinite(time))
        return g_Nan;
    return day * MS_PER_DAY + time;
}

double TimeClip(double t)
{
    if (!std::isfinite(t) || std::fabs(t) > JS_DATE_MAX_TIME)
        return g_Nan;
    return std::floor(t);
}
