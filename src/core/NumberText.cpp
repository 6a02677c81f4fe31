// Numbers to and from text. Reading follows the script language's ToNumber grammar and never depends on
// the process locale (strtod runs in a "C" locale object); writing takes the shortest digits
// that read back as the same double and lays them out by the language's own rules: positional up
// to 21 integer digits, "0." and up to five zeros before small fractions, exponent form
// otherwise.

#include "core/NumberText.h"

#include "core/Utf8.h"

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <double-conversion/double-to-string.h>
#include <locale.h>
#include <utf8proc.h>

namespace {

// The "C" locale object strtod_l reads with; null when it could not be made.
locale_t CLocale()
{
    static const locale_t s_locale = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
    return s_locale;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The first position at or after p that is not white space (the terminator at the end).
const char* SkipSpace(const char* p)
{
    for (;;) {
        const unsigned char b = (unsigned char)*p;
        if (b < 0x80) {
            if (b == 0 || !JS_IsNumberTextSpace(b))
                return p;
            ++p;
            continue;
        }
        const char* next = p;
        const uint32_t ch = utf8_extract_char(&next);
        if (ch == 0 || !JS_IsNumberTextSpace(ch))
            return p;
        p = next;
    }
}

char* Copy(char* o, const char* from, int n)
{
    memcpy(o, from, (size_t)n);
    return o + n;
}

char* Zeros(char* o, int n)
{
    memset(o, '0', (size_t)n);
    return o + n;
}

} // namespace

double JS_TextNaN() { return std::bit_cast<double>(0x7FFFFFFFFFFFFFFFull); }

bool JS_IsNumberTextSpace(unsigned int ch)
{
    if (ch < 0xA1)
        return (ch >= 9 && ch <= 13) || ch == 32 || ch == 0xA0;
    if (ch == 0x2028)
        return true;
    switch (utf8proc_category((utf8proc_int32_t)ch)) {
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
        return true;
    default:
        return false;
    }
}

double JS_TextToNumber(const char* text)
{
    if (!text)
        return 0.0;
    const char* p = SkipSpace(text);
    if (*p == 0)
        return 0.0;
    double d;
    const char* rest;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        rest = p + 2;
        if (HexDigit(*rest) < 0)
            return JS_TextNaN();
        // A signed 32-bit accumulator that wraps, as the grammar asks.
        uint32_t acc = 0;
        for (int h; (h = HexDigit(*rest)) >= 0; ++rest)
            acc = acc * 16u + (uint32_t)h;
        d = (double)(int32_t)acc;
    } else if (strncmp(p, "Infinity", 8) == 0) {
        d = INFINITY;
        rest = p + 8;
    } else if ((p[0] == '+' || p[0] == '-') && strncmp(p + 1, "Infinity", 8) == 0) {
        d = p[0] == '-' ? -INFINITY : INFINITY;
        rest = p + 9;
    } else if (p[0] == '+' || p[0] == '-' || p[0] == '.' || (p[0] >= '0' && p[0] <= '9')) {
        char* end = nullptr;
        const locale_t c = CLocale();
        d = c ? strtod_l(p, &end, c) : strtod(p, &end);
        rest = end ? end : p;
    } else {
        return JS_TextNaN();
    }
    return *SkipSpace(rest) ? JS_TextNaN() : d;
}

char* JS_NumberToText(double d, char* buffer)
{
    if (d != d)
        return strcpy(buffer, "NaN");
    if (std::isinf(d))
        return strcpy(buffer, d > 0 ? "Infinity" : "-Infinity");
    if (d == 0.0)
        return strcpy(buffer, "0");
    // The digits go to the back half of the buffer, the text is laid out in the front half
    // (at most a sign and 37 characters: n is at most k + 20 and k at most 17).
    char* digits = buffer + JS_NUMBER_TEXT_SIZE / 2;
    bool sign = false;
    int k = 0, n = 0;
    double_conversion::DoubleToStringConverter::DoubleToAscii(d, double_conversion::DoubleToStringConverter::SHORTEST, 0,
                                                              digits, JS_NUMBER_TEXT_SIZE / 2, &sign, &k, &n);
    char* o = buffer;
    if (d < 0)
        *o++ = '-';
    if (n > 0 && n <= k + 20) {
        if (n >= k) {
            o = Copy(o, digits, k);
            o = Zeros(o, n - k);
        } else {
            o = Copy(o, digits, n);
            *o++ = '.';
            o = Copy(o, digits + n, k - n);
        }
    } else if (n > -6 && n <= 0) {
        *o++ = '0';
        *o++ = '.';
        o = Zeros(o, -n);
        o = Copy(o, digits, k);
    } else {
        *o++ = digits[0];
        if (k > 1) {
            *o++ = '.';
            o = Copy(o, digits + 1, k - 1);
        }
        *o++ = 'e';
        *o++ = n > 0 ? '+' : '-';
        int e = n > 0 ? n - 1 : 1 - n;
        char exponent[8];
        int len = 0;
        do {
            exponent[len++] = (char)('0' + e % 10);
            e /= 10;
        } while (e);
        while (len)
            *o++ = exponent[--len];
    }
    *o = 0;
    return buffer;
}
