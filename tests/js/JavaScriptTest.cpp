// The ToNumber conversion of texts: decimal numbers with an optional sign, "Infinity",
// hexadecimal after "0x" (digits only), blanks around them; anything else is NaN.
#include "js/JavaScript.h"

#include "support/Values.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double ToNumber(const RValue& v)
{
    RValue out;
    RV_Clear(&out);
    F_JS_ToNumber(out, v);
    return out.val;
}

TEST(ToNumber, TextsFollowTheNumericLiteralGrammar)
{
    const struct {
        const char* text;
        double value; // NAN: not a number
    } cases[] = {
        {" 2.5 ", 2.5},  {"", 0.0},         {" \t\n", 0.0},     {"-1e3", -1000.0},
        {"+.5", 0.5},    {"5.", 5.0},       {"0x1F", 31.0},     {"0XfF", 255.0},
        {"Infinity", INFINITY}, {"-Infinity", -INFINITY},
        {"0x20000000000000000", 36893488147419103232.0}, // beyond 64 bits: not cut off
        {"0x", NAN},     {"0x-1", NAN},     {"0x+1", NAN},      {"0x 1", NAN},
        {"-0x10", NAN},  {"0x1p3", NAN},    {"inf", NAN},       {"INFINITY", NAN},
        {"nan", NAN},    {"1e", NAN},       {".", NAN},         {"12abc", NAN},
    };
    for (const auto& c : cases) {
        const double d = ToNumber(Str(c.text));
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(d)) << '"' << c.text << "\" gave " << d;
        else
            EXPECT_EQ(d, c.value) << '"' << c.text << '"';
    }
}

TEST(ToNumber, OtherKindsKeepTheirValueOrGiveNaN)
{
    EXPECT_EQ(ToNumber(Num(-3.5)), -3.5);
    EXPECT_EQ(ToNumber(Int32(-7)), -7.0);
    EXPECT_EQ(ToNumber(Int64(1LL << 40)), 1099511627776.0);
    EXPECT_EQ(ToNumber(OfKind(KIND_NULL)), 0.0);
    EXPECT_TRUE(std::isnan(ToNumber(OfKind(KIND_UNDEFINED))));
}

} // namespace
