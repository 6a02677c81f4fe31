// Texts of Date values: reading the ISO 8601 extended layout that Date.parse accepts, and
// writing a time value as ISO text and as the human-readable forms of the Date methods (local
// time being UTC, every form ends in GMT).
#pragma once

#include <cstddef>

// Reads text field by field in the layout YYYY-MM-DDTHH:mm:ss.sss±hh:mm; reading stops at the
// first character out of place and the fields not read take their defaults (1970-01-01T00:00,
// no offset). The result is not clipped and is never NaN for a null or unreadable text (0).
double JS_DateParseText(const char* text);

// The forms of a time value's text.
enum class EJSDateText {
    ISO,  // "2000-01-01T00:00:00.000Z"
    Full, // "Sat, 01 Jan 2000 00:00:00 GMT"
    Date, // "Sat Jan 01 2000"
    Time, // "00:00:00 GMT"
};
// Writes t in that form into out (size bytes, always terminated): "Invalid Date" when t is not
// a valid time value (NaN, an infinity, or, in all forms but ISO, beyond 8.64e15 in magnitude).
void JS_DateText(double t, EJSDateText form, char* out, size_t size);
