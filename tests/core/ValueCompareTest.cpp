/*
 * Checks KZCompareVal, which gives -1, 0 or 1 for a pair of values. Numbers are compared within an
 * epsilon. Mixed pairs follow rules that depend on both kinds, so a table names each pair and its
 * expected result. Some results are no true ordering: different arrays give 1 even when their
 * contents match.
 */
#include "core/KZRValue.h"
#include "core/ValueArray.h"
#include "core/ValueCompare.h"
#include "support/Values.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ValueCompare, NumbersWithinEpsilon)
{
    // In doubles 0.1 + 0.2 exceeds 0.3 by about 5.6e-17, which counts as equal within 1e-10 but
    // not with an epsilon of 0.
    EXPECT_EQ(KZCompareVal(Num(0.1 + 0.2), Num(0.3), 1e-10), 0);
    EXPECT_EQ(KZCompareVal(Num(0.1 + 0.2), Num(0.3), 0), 1);
    EXPECT_EQ(KZCompareVal(Num(1), Num(2), 1e-10), -1);
    // NaN is neither above nor below a number, and the result is then 0.
    EXPECT_EQ(KZCompareVal(Num(NAN), Num(2), 1e-10), 0);
}

TEST(ValueCompare, PairsOfKinds)
{
    KZRValue s = Str("s");
    KZRValue noHolder;
    // Setting the kind by hand gives a string value without a string behind it, a different case
    // from nullText, which is made by Str.
    noHolder.kind = KIND_STRING;
    KZRValue a1, a2, one = Num(1);
    SET_RValue(&a1, &one, 0);
    SET_RValue(&a2, &one, 0);
    int x = 0, y = 0;
    KZRValue p1, p2;
    // The two addresses are sorted first, so p1 holds the lower one however the compiler places x
    // and y.
    RV_SetPtr(&p1, &x < &y ? &x : &y);
    RV_SetPtr(&p2, &x < &y ? &y : &x);

    struct Case {
        const char* label;
        // References keep the identity of the values, which the cases comparing a value with
        // itself depend on. The values must therefore be named variables that outlive the table.
        const RValue& l;
        const RValue& r;
        int expected;
    };
    // 16777217 is 2^24 + 1 and has no exact float, so in single precision it rounds to 16777216
    // and equals i24. Likewise 0.9 is cut to 0 before it meets an int64.
    const KZRValue big = Num(16777217.0), i24 = Int32(16777216), b1 = Bool(1.0), i1 = Int32(1), n09 = Num(0.9),
                   l0 = Int64(0), l5 = Int64(5), i5 = Int32(5), i4 = Int32(4), n5 = Num(5), s5 = Str("5"),
                   undef, und2, obj = OfKind(KIND_OBJECT), unset = OfKind(KIND_UNSET), e1 = Str(""),
                   nullText = Str(nullptr), abc = Str("abc"), abd = Str("abd");
    const Case cases[] = {
        {"number vs int32 in single precision", big, i24, 0},
        {"bool vs int32 truncated", b1, i1, 0},
        {"number vs int64 truncated", n09, l0, 0},
        {"int64 vs int32", l5, i4, 1},
        {"int32 vs int64", i5, l5, 0},
        {"strings", abc, abd, -1},
        {"strings reversed", abd, abc, 1},
        {"string vs null holder", s, noHolder, 1},
        {"null holder vs string", noHolder, s, 1},
        {"string vs itself", s, s, 0},
        {"null text vs empty", nullText, e1, 0},
        {"null text vs text", nullText, abc, 1},
        {"text vs null text", abc, nullText, 1},
        {"equal arrays are different", a1, a2, 1},
        {"an array is itself", a1, a1, 0},
        {"lower pointer gives 1", p1, p2, 1},
        {"higher pointer gives -1", p2, p1, -1},
        {"undefined pair", undef, und2, 0},
        {"number vs string", n5, s5, -1},
        {"string vs number", s5, n5, 1},
        {"number vs object", n5, obj, -1},
        {"number vs unset", n5, unset, -1},
        {"undefined vs number", undef, n5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KZCompareVal(c.l, c.r, g_QSLMathEpsilon), c.expected) << c.label;
}

} // namespace
