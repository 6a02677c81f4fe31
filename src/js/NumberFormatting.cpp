// Number texts in a radix and through the C library's formats.

#include "js/NumberFormatting.h"

#include <cmath>
#include <cstdio>
#include <locale.h>

namespace {

const char RADIX_DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// The "C" locale, made once; null when the C library could not make it (then the thread's own
// locale is used).
locale_t CLocale()
{
    static locale_t s_c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return s_c;
}

} // namespace

std::string JS_NumberToRadixText(double v, int radix)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    if (radix < 2 || radix > 36)
        return std::string();
    std::string text;
    if (v < 0.0)
        text = "-";
    double whole;
    double fraction = std::modf(std::fabs(v), &whole);
    // Integer digits come least significant first.
    std::string digits;
    if (whole == 0.0)
        digits = "0";
    while (whole > 0.0) {
        digits += RADIX_DIGITS[(int)std::fmod(whole, radix)];
        whole = std::floor(whole / radix);
    }
    text.append(digits.rbegin(), digits.rend());
    if (fraction != 0.0) {
        text += '.';
        for (int n = 0; fraction > 0.0 && n < JS_RADIX_FRACTION_DIGITS; ++n) {
            double digit;
            fraction = std::modf(fraction * radix, &digit);
            text += RADIX_DIGITS[(int)digit];
        }
    }
    return text;
}

std::string JS_FormatDouble(const char* format, int precision, double v)
{
    locale_t c = CLocale();
    locale_t previous = c ? uselocale(c) : (locale_t)0;
    // The first pass sizes the text, and gives it when it fits the small buffer: a fixed text
    // of a large number runs to hundreds of digits.
    char small[64];
    int length = snprintf(small, sizeof small, format, precision, v);
    std::string text;
    if (length > 0 && (size_t)length < sizeof small) {
        text.assign(small, (size_t)length);
    } else if (length > 0) {
        text.resize((size_t)length + 1);
        snprintf(text.data(), text.size(), format, precision, v);
        text.resize((size_t)length);
    }
    if (c)
        uselocale(previous);
    return text;
}

std::string JS_NumberToPrecisionText(double v, int p)
{
    std::string text = JS_FormatDouble("%.*g", p, v);
    const int length = (int)text.size();
    if (length < p && text.find('.') == std::string::npos)
        text = JS_FormatDouble("%.*f", p - length, v);
    return text;
}
