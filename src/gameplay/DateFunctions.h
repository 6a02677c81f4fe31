// The date_ script functions and the calendar helpers they share with the current_ built-in
// variables. A date value is a real number of days since 30 December 1899 00:00, the time of
// day as its fraction; it stands for a count of seconds since 1970-01-01 UTC that fits 32 bits
// (13 December 1901 to 19 January 2038).
#pragma once

#include <cstdint>
#include <ctime>

// True: dates are built and taken apart in the local time zone; false: in UTC. Starts true.
extern bool g_bLocalTime;

// The current time as a calendar record, in local time or UTC by g_bLocalTime.
struct tm CurrentTimeToTM();
// True for a leap year: divisible by 4 and not by 100, or divisible by 400.
bool is_leap_year(int year);
// Seconds from 1 January 00:00:00 of the year to the moment (month 1 to 12); 0 for a negative
// year.
int GetSecondOfYear(int year, int month, int day, int hour, int minute, int second);
// Seconds since 1970 of a UTC calendar record, counted field by field (years before 1970 add
// no days).
int64_t _kztimegm(const struct tm* t);
// Registers the 49 date_ functions, in their order within InitMiscFunctions.
void AddDateFunctions();
