// The texts of the Number methods other than the decimal one: a number in any radix from 2 to
// 36, and the C library's fixed, exponential and general formats, which round the exact value
// of the double (ties to even) and are always written in the "C" locale.
#pragma once

#include <string>

// The most fraction digits a radix text carries: room for every exact expansion in radix 2
// (1,074 digits); a fraction that repeats forever (one half in radix 3) stops here.
constexpr int JS_RADIX_FRACTION_DIGITS = 1100;

// v in radix 2 to 36 with the digits "0".."9", "a".."z": "-" for a value below zero, the
// integer digits, then "." and the fraction digits when there is a fraction; "NaN",
// "Infinity" and "-Infinity" as in decimal.
std::string JS_NumberToRadixText(double v, int radix);
// snprintf of one double with a precision ("%.*f", "%.*e" or "%.*g") in the "C" locale, the
// text as long as it needs to be.
std::string JS_FormatDouble(const char* format, int precision, double v);
// toPrecision's text of a finite v with p significant digits: "%.*g", and when that text is
// shorter than p characters and holds no ".", "%.*f" with p minus its length fraction digits.
std::string JS_NumberToPrecisionText(double v, int p);
