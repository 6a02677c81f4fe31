// The date_ script functions: making dates from calendar fields, checking fields, stepping a
// date by calendar units, taking a date apart, spans, comparisons and texts, and the time-zone
// switch. Dates are built with the C library's mktime or timegm and taken apart with
// localtime_r or gmtime_r; the moments they stand for are kept to the 32-bit range of seconds
// that date values have always covered, so a date outside it fails the same way everywhere.

#include "gameplay/DateFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"

#include <cmath>
#include <iterator>
#include <locale.h>

bool g_bLocalTime = true;

namespace {

// Days from 1899-12-30 to 1970-01-01.
constexpr double DAYS_TO_1970 = 25569.0;
constexpr int64_t SECONDS_PER_DAY = 86400;

const int s_monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The length of month 0 to 11 of a year.
int MonthLength(int year, int month) { return month == 1 && is_leap_year(year) ? 29 : s_monthDays[month]; }

bool FitsInt32(int64_t s) { return s >= INT32_MIN && s <= INT32_MAX; }

// The date value of a count of seconds; the half second lands a value taken apart again
// inside its second.
double DateFromSeconds(int64_t seconds) { return ((double)seconds + 0.5) / (double)SECONDS_PER_DAY + DAYS_TO_1970; }

// The seconds a date value stands for (truncated toward zero); false outside 32 bits.
bool SecondsFromDate(double date, int64_t* seconds)
{
    const double s = std::trunc((date - DAYS_TO_1970) * (double)SECONDS_PER_DAY);
    if (!(s >= (double)INT32_MIN && s <= (double)INT32_MAX))
        return false;
    *seconds = (int64_t)s;
    return true;
}

// Takes a date apart in local time or UTC; false when it cannot be.
bool TakeApart(double date, bool local, struct tm* out)
{
    int64_t seconds;
    if (!SecondsFromDate(date, &seconds))
        return false;
    const time_t t = (time_t)seconds;
    return (local ? localtime_r(&t, out) : gmtime_r(&t, out)) != nullptr;
}

bool TakeApart(double date, struct tm* out) { return TakeApart(date, g_bLocalTime, out); }

// The calendar record of fields given by a script (year and month as people count them),
// carried by the conversion when they overflow; false when a field does not fit the record.
bool FillRecord(int64_t year, int64_t month, int day, int hour, int minute, int second, struct tm* t)
{
    const int64_t tmYear = year - 1900;
    const int64_t tmMonth = month - 1;
    if (!FitsInt32(tmYear) || !FitsInt32(tmMonth))
        return false;
    *t = {};
    t->tm_year = (int)tmYear;
    t->tm_mon = (int)tmMonth;
    t->tm_mday = day;
    t->tm_hour = hour;
    t->tm_min = minute;
    t->tm_sec = second;
    t->tm_isdst = -1;
    return true;
}

// The date value of a calendar record by the time-zone switch. A moment outside the 32-bit
// seconds is the fatal conversion error; when errors are suppressed the value of -1 seconds.
// NOTE: a conversion answering -1 counts as failed, as the C library cannot tell it apart.
double MakeDate(bool filled, struct tm* t)
{
    time_t s = -1;
    if (filled)
        s = g_bLocalTime ? mktime(t) : timegm(t);
    if (s == (time_t)-1 || !FitsInt32((int64_t)s)) {
        KZError("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
        s = -1;
    }
    return DateFromSeconds((int64_t)s);
}

bool ValidDate(int year, int month, int day)
{
    return year >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(year, month - 1);
}

bool ValidTime(int hour, int minute, int second)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// -1, 0 or 1.
double Compare(double a, double b) { return a == b ? 0 : (a > b ? 1 : -1); }

double FractionOf(double d)
{
    double whole;
    return std::modf(d, &whole);
}

// The locale of the user's environment for date texts, made once. NOTE: a locale object of its
// own, as switching the process's locale would race the audio and HTTP threads.
locale_t UserLocale()
{
    static locale_t s_locale = [] {
        locale_t l = newlocale(LC_ALL_MASK, "", (locale_t)0);
        return l ? l : newlocale(LC_ALL_MASK, "C", (locale_t)0);
    }();
    return s_locale;
}

// ---- Current moment and creation ----

void F_DateCurrentDateTime(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, DateFromSeconds((int64_t)time(nullptr)));
}

void F_DateCreateDateTime(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    int year = KZGetInt32(args, 0);
    if (year < 1900)
        year = 1900;
    struct tm t;
    const bool filled = FillRecord(year, KZGetInt32(args, 1), KZGetInt32(args, 2), KZGetInt32(args, 3),
                                   KZGetInt32(args, 4), KZGetInt32(args, 5), &t);
    Result_SetReal(result, MakeDate(filled, &t));
}

void F_DateCreateDate(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    struct tm t;
    const bool filled = FillRecord(KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2), 0, 0, 0, &t);
    Result_SetReal(result, MakeDate(filled, &t));
}

// The time goes on 1 January 1970, the first day every conversion can represent.
void F_DateCreateTime(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    struct tm t;
    const bool filled = FillRecord(1970, 1, 1, KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2), &t);
    Result_SetReal(result, MakeDate(filled, &t));
}

// ---- Validity ----

void F_DateValidDateTime(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const bool valid = ValidDate(KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2))
                       && ValidTime(KZGetInt32(args, 3), KZGetInt32(args, 4), KZGetInt32(args, 5));
    Result_SetReal(result, valid ? 1 : 0);
}

void F_DateValidDate(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, ValidDate(KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2)) ? 1 : 0);
}

void F_DateValidTime(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, ValidTime(KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2)) ? 1 : 0);
}

// ---- Stepping, always in UTC ----

// The date moved by whole years and months; the day overflowing the new month carries into
// the next one (31 January + 1 month is 3 March, 2 March in a leap year). -1 when the date
// cannot be taken apart.
double IncCalendar(double date, int64_t years, int64_t months)
{
    struct tm t;
    if (!TakeApart(date, false, &t))
        return -1;
    const int64_t monthIndex = t.tm_mon + months;
    const int64_t carry = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
    const int64_t year = t.tm_year + years + carry;
    if (!FitsInt32(year))
        return -1;
    t.tm_year = (int)year;
    t.tm_mon = (int)(monthIndex - carry * 12);
    return DateFromSeconds((int64_t)timegm(&t));
}

// The date moved by a number of seconds (UTC has no daylight saving, so days, hours and
// minutes are fixed lengths). -1 when the date cannot be taken apart.
double IncSeconds(double date, int64_t seconds)
{
    int64_t s;
    if (!SecondsFromDate(date, &s))
        return -1;
    return DateFromSeconds(s + seconds);
}

void F_DateIncYear(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, IncCalendar(KZGetReal(args, 0), KZGetInt32(args, 1), 0));
}

void F_DateIncMonth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, IncCalendar(KZGetReal(args, 0), 0, KZGetInt32(args, 1)));
}

void F_DateIncWeek(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, IncSeconds(KZGetReal(args, 0), (int64_t)KZGetInt32(args, 1) * 7 * SECONDS_PER_DAY));
}

void F_DateIncDay(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, IncSeconds(KZGetReal(args, 0), (int64_t)KZGetInt32(args, 1) * SECONDS_PER_DAY));
}

void F_DateIncHour(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, IncSeconds(KZGetReal(args, 0), (int64_t)KZGetInt32(args, 1) * 3600));
}

void F_DateIncMinute(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, IncSeconds(KZGetReal(args, 0), (int64_t)KZGetInt32(args, 1) * 60));
}

void F_DateIncSecond(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, IncSeconds(KZGetReal(args, 0), KZGetInt32(args, 1)));
}

// ---- Parts of a date ----

// One field of the date taken apart; -1 when it cannot be.
template <int (*Field)(const struct tm&)>
void F_DateGet(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    struct tm t;
    Result_SetReal(result, TakeApart(KZGetReal(args, 0), &t) ? Field(t) : -1);
}

int YearOf(const struct tm& t) { return t.tm_year + 1900; }
int MonthOf(const struct tm& t) { return t.tm_mon + 1; }
int WeekOf(const struct tm& t) { return t.tm_yday / 7; }
int DayOf(const struct tm& t) { return t.tm_mday; }
int HourOf(const struct tm& t) { return t.tm_hour; }
int MinuteOf(const struct tm& t) { return t.tm_min; }
int SecondOf(const struct tm& t) { return t.tm_sec; }
int WeekdayOf(const struct tm& t) { return t.tm_wday; }

// The seconds since the start of the date's year divided by a unit; 0 when the date cannot be
// taken apart.
template <int Unit>
void F_DateGetOfYear(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    struct tm t;
    int s = 0;
    if (TakeApart(KZGetReal(args, 0), &t))
        s = GetSecondOfYear(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    Result_SetReal(result, s / Unit);
}

// ---- Spans and comparisons ----

// |a - b| days in the unit that many days make (the fraction kept).
template <const double* PerDay>
void F_DateSpan(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, std::fabs(KZGetReal(args, 0) - KZGetReal(args, 1)) * *PerDay);
}

const double YEARS_PER_DAY = 1 / 365.25;
const double MONTHS_PER_DAY = 12 / 365.25;
const double WEEKS_PER_DAY = 1.0 / 7;
const double DAYS_PER_DAY = 1;
const double HOURS_PER_DAY = 24;
const double MINUTES_PER_DAY = 1440;
const double SECONDS_PER_DAY_REAL = 86400;

void F_DateCompareDateTime(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Compare(KZGetReal(args, 0), KZGetReal(args, 1)));
}

void F_DateCompareDate(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Compare(std::trunc(KZGetReal(args, 0)), std::trunc(KZGetReal(args, 1))));
}

void F_DateCompareTime(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Compare(FractionOf(KZGetReal(args, 0)), FractionOf(KZGetReal(args, 1))));
}

void F_DateDateOf(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, std::trunc(KZGetReal(args, 0)));
}

void F_DateTimeOf(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, FractionOf(KZGetReal(args, 0)));
}

// ---- Texts ----

// The date taken apart and formatted in the user's locale; "invalid time" when it cannot be.
template <const char* Format>
void F_DateString(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    struct tm t;
    if (!TakeApart(KZGetReal(args, 0), &t)) {
        KZCreateString(&result, "invalid time");
        return;
    }
    char text[1024];
    if (strftime_l(text, sizeof text, Format, &t, UserLocale()) == 0)
        text[0] = 0;
    KZCreateString(&result, text);
}

constexpr char DATETIME_FORMAT[] = "%c";
constexpr char DATE_FORMAT[] = "%x";
constexpr char TIME_FORMAT[] = "%X";

// ---- Year facts ----

void F_DateDaysInMonth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    struct tm t;
    Result_SetReal(result, TakeApart(KZGetReal(args, 0), &t) ? MonthLength(t.tm_year + 1900, t.tm_mon) : 0);
}

void F_DateDaysInYear(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    struct tm t;
    const bool leap = TakeApart(KZGetReal(args, 0), &t) && is_leap_year(t.tm_year + 1900);
    Result_SetReal(result, leap ? 366 : 365);
}

void F_DateLeapYear(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    struct tm t;
    const bool leap = TakeApart(KZGetReal(args, 0), &t) && is_leap_year(t.tm_year + 1900);
    Result_SetReal(result, leap ? 1 : 0);
}

void F_DateIsToday(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    struct tm t;
    bool today = false;
    if (TakeApart(KZGetReal(args, 0), &t)) {
        const struct tm now = CurrentTimeToTM();
        today = t.tm_year == now.tm_year && t.tm_mon == now.tm_mon && t.tm_yday == now.tm_yday;
    }
    Result_SetReal(result, today ? 1 : 0);
}

// ---- Time zone ----

void F_DateSetTimezone(RValue&, CInstance*, CInstance*, int, RValue* args) { g_bLocalTime = KZGetInt32(args, 0) == 0; }

void F_DateGetTimezone(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, g_bLocalTime ? 0 : 1); }

// In registration order within InitMiscFunctions.
const SFunctionEntry s_functions[] = {
    {"date_current_datetime", F_DateCurrentDateTime, 0},
    {"date_current_date", F_DateCurrentDateTime, 0},
    {"date_current_time", F_DateCurrentDateTime, 0},
    {"date_create_datetime", F_DateCreateDateTime, 6},
    {"date_create_date", F_DateCreateDate, 3},
    {"date_create_time", F_DateCreateTime, 3},
    {"date_valid_datetime", F_DateValidDateTime, 6},
    {"date_valid_date", F_DateValidDate, 3},
    {"date_valid_time", F_DateValidTime, 3},
    {"date_inc_year", F_DateIncYear, 2},
    {"date_inc_month", F_DateIncMonth, 2},
    {"date_inc_week", F_DateIncWeek, 2},
    {"date_inc_day", F_DateIncDay, 2},
    {"date_inc_hour", F_DateIncHour, 2},
    {"date_inc_minute", F_DateIncMinute, 2},
    {"date_inc_second", F_DateIncSecond, 2},
    {"date_get_year", F_DateGet<YearOf>, 1},
    {"date_get_month", F_DateGet<MonthOf>, 1},
    {"date_get_week", F_DateGet<WeekOf>, 1},
    {"date_get_day", F_DateGet<DayOf>, 1},
    {"date_get_hour", F_DateGet<HourOf>, 1},
    {"date_get_minute", F_DateGet<MinuteOf>, 1},
    {"date_get_second", F_DateGet<SecondOf>, 1},
    {"date_get_weekday", F_DateGet<WeekdayOf>, 1},
    {"date_get_day_of_year", F_DateGetOfYear<86400>, 1},
    {"date_get_hour_of_year", F_DateGetOfYear<3600>, 1},
    {"date_get_minute_of_year", F_DateGetOfYear<60>, 1},
    {"date_get_second_of_year", F_DateGetOfYear<1>, 1},
    {"date_year_span", F_DateSpan<&YEARS_PER_DAY>, 2},
    {"date_month_span", F_DateSpan<&MONTHS_PER_DAY>, 2},
    {"date_week_span", F_DateSpan<&WEEKS_PER_DAY>, 2},
    {"date_day_span", F_DateSpan<&DAYS_PER_DAY>, 2},
    {"date_hour_span", F_DateSpan<&HOURS_PER_DAY>, 2},
    {"date_minute_span", F_DateSpan<&MINUTES_PER_DAY>, 2},
    {"date_second_span", F_DateSpan<&SECONDS_PER_DAY_REAL>, 2},
    {"date_compare_datetime", F_DateCompareDateTime, 2},
    {"date_compare_date", F_DateCompareDate, 2},
    {"date_compare_time", F_DateCompareTime, 2},
    {"date_date_of", F_DateDateOf, 1},
    {"date_time_of", F_DateTimeOf, 1},
    {"date_datetime_string", F_DateString<DATETIME_FORMAT>, 1},
    {"date_date_string", F_DateString<DATE_FORMAT>, 1},
    {"date_time_string", F_DateString<TIME_FORMAT>, 1},
    {"date_days_in_month", F_DateDaysInMonth, 1},
    {"date_days_in_year", F_DateDaysInYear, 1},
    {"date_leap_year", F_DateLeapYear, 1},
    {"date_is_today", F_DateIsToday, 1},
    {"date_set_timezone", F_DateSetTimezone, 1},
    {"date_get_timezone", F_DateGetTimezone, 0},
};

} // namespace

struct tm CurrentTimeToTM()
{
    const time_t now = time(nullptr);
    struct tm out = {};
    if (g_bLocalTime)
        localtime_r(&now, &out);
    else
        gmtime_r(&now, &out);
    return out;
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int GetSecondOfYear(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 0)
        return 0;
    int days = day - 1;
    for (int m = 0; m < month - 1 && m < 12; ++m)
        days += MonthLength(year, m);
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

int64_t _kztimegm(const struct tm* t)
{
    const int year = t->tm_year + 1900;
    int64_t days = 0;
    for (int y = 1970; y < year; ++y)
        days += is_leap_year(y) ? 366 : 365;
    for (int m = 0; m < t->tm_mon && m < 12; ++m)
        days += MonthLength(year, m);
    days += t->tm_mday;
    return ((days * 24 + t->tm_hour) * 60 + t->tm_min) * 60 + t->tm_sec - SECONDS_PER_DAY;
}

void AddDateFunctions() { Family_Register(s_functions, std::size(s_functions)); }
