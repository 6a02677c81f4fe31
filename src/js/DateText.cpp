// Texts of Date values. Parsing reads a fixed layout field by field and keeps the defaults of
// every field after the first one out of place, so any text gives a time value. Writing takes
// the time value apart with the date arithmetic (local time is UTC).

#include "js/DateText.h"

#include "core/RValue.h"
#include "core/Utf8.h"
#include "js/DateArithmetic.h"

#include <cmath>
#include <cstdio>

namespace {

// Reads a text one character at a time and stays at its end once reached (the decoder would
// step past the terminator).
class CDateTextReader {
public:
    explicit CDateTextReader(const char* text) : m_cursor(text ? text : "") { Advance(); }

    // Takes the character c when it comes next.
    bool Take(uint32_t c)
    {
        if (m_char != c || c == 0)
            return false;
        Advance();
        return true;
    }
    // Takes count ASCII digits and gives their decimal value; false, with value untouched, when
    // fewer come.
    bool Digits(int count, double* value)
    {
        double v = 0;
        for (int i = 0; i < count; ++i) {
            if (m_char < '0' || m_char > '9')
                return false;
            v = v * 10 + (m_char - '0');
            Advance();
        }
        *value = v;
        return true;
    }
    // Takes the separator and then count digits.
    bool Field(uint32_t separator, int count, double* value) { return Take(separator) && Digits(count, value); }
    uint32_t Next() const { return m_char; }

private:
    void Advance() { m_char = *m_cursor ? utf8_extract_char(&m_cursor) : 0; }

    const char* m_cursor;
    uint32_t m_char = 0;
};

const char* const s_weekDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const s_months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The calendar fields of a valid time value, as whole numbers.
struct SDateFields {
    int year, month, date, weekDay, hours, minutes, seconds, ms;
};

SDateFields FieldsOf(double t)
{
    return {KZDoubleToInt32(YearFromTime(t)), KZDoubleToInt32(MonthFromTime(t)), KZDoubleToInt32(DateFromTime(t)),
            KZDoubleToInt32(WeekDay(t)),      KZDoubleToInt32(HourFromTime(t)),  KZDoubleToInt32(MinFromTime(t)),
            KZDoubleToInt32(SecFromTime(t)),  KZDoubleToInt32(msFromTime(t))};
}

} // namespace

double JS_DateParseText(const char* text)
{
    CDateTextReader in(text);
    double year = 1970, month = 1, date = 1, hours = 0, minutes = 0, seconds = 0, ms = 0;
    double offset = 0;
    // Each field is read only when all before it were.
    if (in.Digits(4, &year) && in.Field('-', 2, &month) && in.Field('-', 2, &date) && in.Field('T', 2, &hours) &&
        in.Field(':', 2, &minutes) && in.Field(':', 2, &seconds) && in.Field('.', 3, &ms)) {
        // An offset follows only a complete milliseconds field.
        double sign = in.Next() == '-' ? -1 : 1, offsetHours = 0, offsetMinutes = 0;
        if ((in.Take('+') || in.Take('-')) && in.Digits(2, &offsetHours)) {
            if (!in.Field(':', 2, &offsetMinutes))
                offsetMinutes = 0;
            offset = sign * (offsetHours * 3600000.0 + offsetMinutes * 60000.0);
        }
    }
    return MakeDate(MakeDay(year, month - 1, date), MakeTime(hours, minutes, seconds, ms)) - offset;
}

void JS_DateText(double t, EJSDateText form, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    if (!std::isfinite(t) || (form != EJSDateText::ISO && std::fabs(t) > JS_DATE_MAX_TIME)) {
        snprintf(out, size, "Invalid Date");
        return;
    }
    SDateFields f = FieldsOf(t);
    const char* weekDay = s_weekDays[(unsigned)f.weekDay % 7];
    const char* month = s_months[(unsigned)f.month % 12];
    switch (form) {
    case EJSDateText::ISO:
        snprintf(out, size, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", f.year, f.month + 1, f.date, f.hours, f.minutes,
                 f.seconds, f.ms);
        break;
    case EJSDateText::Full:
        snprintf(out, size, "%s, %02d %s %04d %02d:%02d:%02d GMT", weekDay, f.date, month, f.year, f.hours, f.minutes,
                 f.seconds);
        break;
    case EJSDateText::Date:
        snprintf(out, size, "%s %s %02d %04d", weekDay, month, f.date, f.year);
        break;
    case EJSDateText::Time:
        snprintf(out, size, "%02d:%02d:%02d GMT", f.hours, f.minutes, f.seconds);
        break;
    }
}
