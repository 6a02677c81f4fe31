// Date arithmetic of the JavaScript-style layer: a point in time is one double, the time value
// (milliseconds since 1970-01-01T00:00:00.000 UTC, an integer of magnitude at most 8.64e15, or
// NaN when invalid), taken apart into calendar fields and built from them with the standard's
// formulas in double arithmetic. Local time is UTC: there is no time-zone or daylight-saving
// adjustment. Fields are doubles: month 0 to 11, date 1 to 31, week day 0 (Sunday) to 6.
// The decomposing operations expect finite time values; given NaN or an infinity they answer
// NaN.
#pragma once

// The NaN the operations answer for an invalid result (bits 0x7FFFFFFFFFFFFFFF).
extern const double g_Nan;
// The start of each month within a common year, in milliseconds (month 0 to 11).
extern const double g_MonthTime[12];

// The largest magnitude of a valid time value (100,000,000 days).
constexpr double JS_DATE_MAX_TIME = 8.64e15;

// The current time value in whole seconds: the C library's time() x 1000.
double DateGetNow();
// floor(t / 86400000): the day number of t.
double Day(double t);
// t modulo 86400000.
double TimeWithinDay(double t);
// 366 in a leap year of the Gregorian rule, else 365.
double DaysInYear(double y);
// The day number of 1 January of year y.
double DayFromYear(double y);
// 86400000 x DayFromYear(y).
double TimeFromYear(double y);
// The largest whole year whose start is at or before t.
double YearFromTime(double t);
// 1 when t lies in a leap year, else 0.
double InLeapYear(double t);
// Day(t) - DayFromYear(YearFromTime(t)): 0 for 1 January.
double DayWithinYear(double t);
// The month 0 to 11 of t, -1 when its day within the year lies outside the year.
double MonthFromTime(double t);
// The date 1 to 31 of t within its month.
double DateFromTime(double t);
// (Day(t) + 4) modulo 7; 0 is Sunday.
double WeekDay(double t);
// t unchanged (local time is UTC).
double LocalTime(double t);
// t unchanged (local time is UTC).
double UTC(double t);
// floor(t / 3600000) modulo 24.
double HourFromTime(double t);
// floor(t / 60000) modulo 60.
double MinFromTime(double t);
// floor(t / 1000) modulo 60.
double SecFromTime(double t);
// t modulo 1000.
double msFromTime(double t);
// Milliseconds of the floored fields, not limited to a day; NaN when one is not finite.
double MakeTime(double hour, double min, double sec, double ms);
// TimeFromYear(floor(y)).
double CalcTimeFromYear(double y);
// The day number of the floored fields (months and dates run on into the next year or month);
// NaN when one is not finite.
double MakeDay(double year, double month, double date);
// day x 86400000 + time; NaN when either is not finite.
double MakeDate(double day, double time);
// floor(t) when t is finite and at most 8.64e15 in magnitude, else NaN.
double TimeClip(double t);
