// The date_ functions through the function table: making, checking, stepping and taking apart
// dates in UTC, the 32-bit range of the moments they stand for, spans, comparisons, texts and
// the time-zone switch.
#include "containers/MathCall.h"

#include "core/Errors.h"
#include "gameloop/QSLFunctions.h"
#include "gameplay/DateFunctions.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <ctime>

namespace {

using testing::HasSubstr;

// One second as a fraction of a day.
constexpr double SECOND = 1.0 / 86400;

// Registers the misc family and works in UTC.
class DateFunctions : public testing::Test {
protected:
    // UTC keeps the expected numbers independent of the time zone of the machine that runs the
    // tests.
    void SetUp() override
    {
        InitMiscFunctions();
        g_bLocalTime = false;
    }
    // The time-zone switch is a global and outlives the test, so it goes back to local time here
    // before the function table is dropped.
    void TearDown() override
    {
        g_bLocalTime = true;
        FINALIZE_Code_Function();
    }
    // The kind is masked before it is compared, as a value may carry further bits beside it. A
    // wrong kind marks the test as failed but does not stop it, so the number is returned in
    // either case.
    static double Number(const char* name, const std::vector<KZRValue>& args)
    {
        KZRValue r = Call(name, args);
        EXPECT_EQ(r.kind & KIND_MASK, (uint32_t)KIND_NUMBER) << name;
        return r.val;
    }
    // Goes through date_create_datetime itself. Expected values made with it show only that two
    // functions agree; the fixed day numbers in the tests of the epoch and the 32-bit range tie
    // them to real dates.
    static double DateTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
    {
        return Number("date_create_datetime", {Num(y), Num(mo), Num(d), Num(h), Num(mi), Num(s)});
    }
    static double Get(const char* name, double date) { return Number(name, {Num(date)}); }
};

TEST_F(DateFunctions, ADateIsDaysSince1899WithHalfASecondAdded)
{
    const double d = DateTime(2000, 1, 1);
    // Day 0 is 30 December 1899, and 1 January 2000 is day 36526. Thanks to the half second, a
    // value that rounding makes slightly smaller still falls in the same second.
    EXPECT_DOUBLE_EQ(d, 36526 + 0.5 * SECOND);
    EXPECT_EQ(Get("date_get_year", d), 2000);
    EXPECT_EQ(Get("date_get_month", d), 1);
    EXPECT_EQ(Get("date_get_second", d), 0);
    EXPECT_EQ(Get("date_get_weekday", d), 6) << "a Saturday";
    EXPECT_DOUBLE_EQ(Number("date_create_date", {Num(2000), Num(1), Num(1)}), d);
    // The time alone goes on 1 January 1970.
    EXPECT_DOUBLE_EQ(Number("date_create_time", {Num(13), Num(14), Num(15)}), DateTime(1970, 1, 1, 13, 14, 15));
    // Seconds around 1970-01-01 00:00:00 convert like any other.
    EXPECT_EQ(Get("date_get_second", 25569 + 3.5 * SECOND), 3);
    // 3.5 seconds before the start of 1970 is 23:59:56.5 on 31 December 1969, a negative moment
    // that is still within range.
    EXPECT_EQ(Get("date_get_year", 25569 - 3.5 * SECOND), 1969);
}

TEST_F(DateFunctions, MomentsOutside32BitSecondsFail)
{
    {
        KZErrorCapture errors;
        // 03:14:07 on 19 January 2038 is second 2147483647, INT32_MAX, the last one that fits. It
        // has to convert without an error.
        EXPECT_DOUBLE_EQ(DateTime(2038, 1, 19, 3, 14, 7), 25569 + (INT32_MAX + 0.5) * SECOND);
        EXPECT_EQ(errors.Count(), 0);
    }
    // One date lies just above the range and one far below it. The third is close to the lower
    // limit: INT32_MIN seconds is 20:45:52 on 13 December 1901, so midnight of that day is already
    // too early.
    for (const auto& fields : {std::vector<int>{2038, 1, 20}, std::vector<int>{1899, 6, 1}, std::vector<int>{1901, 12, 13}}) {
        KZErrorCapture errors;
        // A failed conversion counts as -1 seconds, and the usual half second is added to that: -1
        // + 0.5 = -0.5 seconds from day 25569.
        EXPECT_DOUBLE_EQ(DateTime(fields[0], fields[1], fields[2]), 25569 - 0.5 * SECOND) << "the date of -1 seconds";
        EXPECT_THAT(errors.Text(), HasSubstr("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect"))
            << fields[0];
    }
    // A year beyond any calendar record fails the same way.
    KZErrorCapture errors;
    // struct tm counts years from 1900, and -2147483647 - 1900 does not fit into 32 bits.
    Number("date_create_date", {Num(-2147483647.0), Num(1), Num(1)});
    EXPECT_EQ(errors.Count(), 1);

    // Taking apart a date outside the range answers each function's failure value.
    const double far = 25569 + 3e9 * SECOND;
    // 3e9 seconds is above INT32_MAX, 2147483647. The failure values differ by function: -1 for
    // the year and for a stepped date, 0 for positions and yes-or-no answers, and the length of a
    // common year for date_days_in_year.
    EXPECT_EQ(Get("date_get_year", far), -1);
    EXPECT_EQ(Get("date_inc_day", far), -1);
    EXPECT_EQ(Get("date_get_day_of_year", far), 0);
    EXPECT_EQ(Get("date_days_in_month", far), 0);
    EXPECT_EQ(Get("date_days_in_year", far), 365);
    EXPECT_EQ(Get("date_leap_year", far), 0);
    EXPECT_EQ(Get("date_is_today", far), 0);
    // NaN compares false with both limits, so a check that only looks for values too small or too
    // large would let it through.
    EXPECT_EQ(Get("date_get_year", NAN), -1);
    EXPECT_EQ(TextResult(Call("date_datetime_string", {Num(far)})), "invalid time");
}

TEST_F(DateFunctions, Validity)
{
    // 2000 is a leap year because 400 divides it, 1900 is not because only 100 does. 31 December
    // 1969 is a real day but is not valid here. The fields go in as they stand, three for a date
    // or a time and six for both.
    const struct {
        const char* name;
        std::vector<int> fields;
        double valid;
    } cases[] = {
        {"date_valid_date", {2000, 2, 29}, 1}, {"date_valid_date", {1900, 2, 29}, 0},
        {"date_valid_date", {2000, 2, 30}, 0}, {"date_valid_date", {1969, 12, 31}, 0},
        {"date_valid_date", {2001, 13, 1}, 0}, {"date_valid_date", {-5, 1, 1}, 0},
        {"date_valid_time", {24, 0, 0}, 0},    {"date_valid_time", {23, 59, 59}, 1},
        {"date_valid_time", {0, 60, 0}, 0},    {"date_valid_datetime", {2001, 2, 28, 23, 59, 59}, 1},
        {"date_valid_datetime", {2001, 2, 29, 12, 0, 0}, 0}, {"date_valid_datetime", {2001, 2, 28, 12, 0, -1}, 0},
    };
    for (const auto& c : cases) {
        // The number of arguments follows the number of fields in the case, so one loop serves all
        // three functions.
        std::vector<KZRValue> args;
        for (int f : c.fields)
            args.push_back(Num(f));
        EXPECT_EQ(Number(c.name, args), c.valid) << c.name << " " << c.fields[0] << "-" << c.fields[1];
    }
}

TEST_F(DateFunctions, SteppingCarriesOverflowingFields)
{
    // A day that the new month lacks runs on into the next one. 31 January 2001 plus a month is 31
    // February, three days past the 28th, so 3 March; in the leap year 2000 it is two days past
    // the 29th, so 2 March. In the last case the date is 0.9 seconds into its second, and the
    // result is back at 0.5.
    const struct {
        const char* name;
        double from;
        int n;
        double to;
    } cases[] = {
        {"date_inc_month", DateTime(2001, 1, 31), 1, DateTime(2001, 3, 3)},
        {"date_inc_month", DateTime(2000, 1, 31), 1, DateTime(2000, 3, 2)},
        {"date_inc_month", DateTime(2000, 3, 15), -14, DateTime(1999, 1, 15)},
        {"date_inc_year", DateTime(2000, 2, 29), 1, DateTime(2001, 3, 1)},
        {"date_inc_week", DateTime(2000, 12, 28), 1, DateTime(2001, 1, 4)},
        {"date_inc_day", DateTime(2000, 3, 1), -1, DateTime(2000, 2, 29)},
        {"date_inc_hour", DateTime(2000, 1, 1, 23), 2, DateTime(2000, 1, 2, 1)},
        {"date_inc_minute", DateTime(2000, 1, 1), -1, DateTime(1999, 12, 31, 23, 59)},
        {"date_inc_second", DateTime(2000, 1, 1, 0, 0, 59), 1, DateTime(2000, 1, 1, 0, 1)},
        // The sub-second part is that of a date taken apart again.
        {"date_inc_day", DateTime(2000, 1, 1) + 0.4 * SECOND, 1, DateTime(2000, 1, 2)},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Number(c.name, {Num(c.from), Num(c.n)}), c.to) << c.name << " " << c.n;
    // Counts far beyond the calendar neither overflow nor fail.
    for (const char* name : {"date_inc_year", "date_inc_month", "date_inc_week", "date_inc_second"}) {
        // Only a finite answer is asked for, since the date itself would be far outside the range.
        // Both ends of int are tried because adding to either can overflow in its own direction.
        EXPECT_TRUE(std::isfinite(Number(name, {Num(DateTime(2000, 1, 1)), Num(INT_MAX)}))) << name;
        EXPECT_TRUE(std::isfinite(Number(name, {Num(DateTime(2000, 1, 1)), Num(INT_MIN)}))) << name;
    }
}

TEST_F(DateFunctions, PartsAndPositionsInTheYear)
{
    // Weeks count from 0 in steps of seven days. 7 January is 6 days after the first and still in
    // week 0, the 8th is 7 days after it and in week 1.
    EXPECT_EQ(Get("date_get_week", DateTime(2001, 1, 7)), 0);
    EXPECT_EQ(Get("date_get_week", DateTime(2001, 1, 8)), 1);
    EXPECT_EQ(Get("date_get_day_of_year", DateTime(2001, 1, 1)), 0);
    // Days of the year count from 0, so the last day of a leap year is 365.
    EXPECT_EQ(Get("date_get_day_of_year", DateTime(2000, 12, 31)), 365);
    const double d = DateTime(2001, 3, 2, 5, 6, 7);
    EXPECT_EQ(Get("date_get_day", d), 2);
    EXPECT_EQ(Get("date_get_hour", d), 5);
    EXPECT_EQ(Get("date_get_minute", d), 6);
    // January and February 2001 have 31 + 28 = 59 days, and 2 March is one day further, so 60. The
    // next three positions build on it: hour 1445, minute 86706 and second 5202367.
    EXPECT_EQ(Get("date_get_day_of_year", d), 60);
    EXPECT_EQ(Get("date_get_hour_of_year", d), 60 * 24 + 5);
    EXPECT_EQ(Get("date_get_minute_of_year", d), (60 * 24 + 5) * 60 + 6);
    EXPECT_EQ(Get("date_get_second_of_year", d), ((60 * 24 + 5) * 60 + 6) * 60 + 7);
    EXPECT_EQ(Get("date_days_in_month", DateTime(2000, 2, 10)), 29);
    EXPECT_EQ(Get("date_days_in_month", DateTime(2001, 4, 10)), 30);
    EXPECT_EQ(Get("date_days_in_year", DateTime(2000, 6, 1)), 366);
    EXPECT_EQ(Get("date_leap_year", DateTime(1999, 6, 1)), 0);
    // 1 March is at least 59 days into a year, so 0 can only be the answer to the year of -1, the
    // value a failed date_get_year gives.
    EXPECT_EQ(GetSecondOfYear(-1, 3, 1, 0, 0, 0), 0);
}

TEST_F(DateFunctions, SpansAndComparisons)
{
    const double a = DateTime(2000, 1, 1), b = DateTime(2000, 1, 2, 12);
    // Both dates carry the same half second, which cancels out. The span has no sign, so swapping
    // the dates gives 1.5 again.
    EXPECT_DOUBLE_EQ(Number("date_day_span", {Num(a), Num(b)}), 1.5);
    EXPECT_DOUBLE_EQ(Number("date_day_span", {Num(b), Num(a)}), 1.5);
    EXPECT_DOUBLE_EQ(Number("date_hour_span", {Num(a), Num(b)}), 36);
    EXPECT_DOUBLE_EQ(Number("date_minute_span", {Num(a), Num(b)}), 36 * 60);
    EXPECT_DOUBLE_EQ(Number("date_second_span", {Num(a), Num(b)}), 36 * 3600);
    EXPECT_DOUBLE_EQ(Number("date_week_span", {Num(a), Num(b)}), 1.5 / 7);
    // A year counts as 365.25 days and a month as a twelfth of that, 30.4375 days, whatever the
    // calendar says.
    EXPECT_DOUBLE_EQ(Number("date_year_span", {Num(0), Num(365.25)}), 1);
    EXPECT_DOUBLE_EQ(Number("date_month_span", {Num(0), Num(365.25)}), 12);

    // The answer is the sign of the difference. date_compare_date looks at the whole days, so 5.9
    // and 5.1 are equal, and date_compare_time at the fractions, so 5.9 is later than 6.1.
    const struct {
        const char* name;
        double a, b, answer;
    } compares[] = {
        {"date_compare_datetime", 5.9, 5.1, 1}, {"date_compare_datetime", 5.1, 5.1, 0},
        {"date_compare_datetime", 5.1, 5.9, -1}, {"date_compare_date", 5.9, 5.1, 0},
        {"date_compare_date", 4.9, 5.1, -1},    {"date_compare_time", 5.9, 6.1, 1},
        {"date_compare_time", 5.5, 7.5, 0},
    };
    for (const auto& c : compares)
        EXPECT_EQ(Number(c.name, {Num(c.a), Num(c.b)}), c.answer) << c.name << "(" << c.a << ", " << c.b << ")";
    EXPECT_EQ(Get("date_date_of", 5.75), 5);
    EXPECT_DOUBLE_EQ(Get("date_time_of", 5.75), 0.75);
}

TEST_F(DateFunctions, TextsUseTheUsersLocale)
{
    const double d = DateTime(2000, 1, 1, 13, 14, 15);
    // The layout depends on the locale, so the checks look only for a part that should be in it:
    // the year, or the minutes, as the hour may be written as 13 or 1.
    EXPECT_THAT(TextResult(Call("date_datetime_string", {Num(d)})), HasSubstr("2000"));
    EXPECT_THAT(TextResult(Call("date_time_string", {Num(d)})), HasSubstr("14"));
    EXPECT_NE(TextResult(Call("date_date_string", {Num(d)})), "");
}

TEST_F(DateFunctions, TheTimeZoneSwitch)
{
    // 1 stands for UTC, which SetUp has chosen, and 0 for local time.
    EXPECT_EQ(Number("date_get_timezone", {}), 1);
    Call("date_set_timezone", {Num(0)});
    EXPECT_TRUE(g_bLocalTime);
    EXPECT_EQ(Number("date_get_timezone", {}), 0);
    // In local time the current moment is made again from its local fields: it lies between the
    // moments made from the fields read just before and just after it (a quarter of a second
    // allows for rounding, not for another second).
    const auto madeNow = [] {
        // tm_year counts from 1900 and tm_mon from 0, while the date functions take the full year
        // and months from 1.
        const struct tm t = CurrentTimeToTM();
        return DateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    };
    const double before = madeNow();
    const double now = Number("date_current_datetime", {});
    const double after = madeNow();
    EXPECT_GE(now, before - SECOND / 4);
    EXPECT_LE(now, after + SECOND / 4);
    EXPECT_EQ(Number("date_is_today", {Num(now)}), 1);
    EXPECT_EQ(Number("date_is_today", {Num(now - 1)}), 0);
    // 7 selects UTC too, so the argument need not be exactly 1.
    Call("date_set_timezone", {Num(7)});
    EXPECT_FALSE(g_bLocalTime);
}

TEST_F(DateFunctions, TheEnginesOwnUtcConversionAgreesWithTheLibrarys)
{
    // The moments are the start of 1970, a leap day, the last 32-bit second and the last second of
    // the first day, 23:59:59.
    for (time_t s : {(time_t)0, (time_t)951782400 /* 2000-02-29 */, (time_t)2147483647, (time_t)86399}) {
        struct tm t;
        // gmtime_r splits the moment into UTC fields, and _kztimegm has to put them together into
        // the same number.
        gmtime_r(&s, &t);
        EXPECT_EQ(_kztimegm(&t), (int64_t)s) << s;
    }
    EXPECT_TRUE(is_leap_year(2000));
    EXPECT_FALSE(is_leap_year(1900));
    EXPECT_TRUE(is_leap_year(2004));
}

} // namespace
