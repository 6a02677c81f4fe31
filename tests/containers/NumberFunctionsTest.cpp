/*
 * Checks the numeric script functions by name, through the function table with Call, and then a
 * few of them directly through their C++ entry points. Two tables drive the plain results, one
 * compared exactly and one within 1e-5. The remaining tests cover which argument min and max hand
 * back, the random pick of choose, and the errors reported for arguments outside a function's
 * domain. The random generator is state outside the fixture, so the test that predicts a draw
 * seeds it first.
 */
#include "containers/MathCall.h"
#include "containers/functions/NumberFunctions.h"
#include "core/Errors.h"
#include "core/Random.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using NumberFunctions = MathFamily;

// One call and the number it must give; an empty args list calls the function with no arguments at
// all.
struct SCase {
    const char* function;
    std::vector<KZRValue> args;
    double expected;
};

TEST_F(NumberFunctions, Results)
{
    // Exact zeros matter here: the true sine of 3.14159265 is about 3.6e-9, so the function must
    // turn tiny results into 0. With an even count median takes the upper middle value: 1, 2, 3, 4
    // gives 3, not 2.5.
    const SCase exact[] = {
        {"round", {Num(2.5)}, 2},
        {"round", {Num(3.5)}, 4},
        {"round", {Num(-2.5)}, -2},
        {"round", {Num(3e9)}, INT32_MIN}, // through a 32-bit integer
        {"floor", {Num(-0.5)}, -1},
        {"ceil", {Num(-0.5)}, 0},
        {"frac", {Num(-1.25)}, -0.25},
        {"abs", {Int32(-3)}, 3},
        {"sign", {Num(-0.1)}, -1},
        {"sign", {Num(0)}, 0},
        {"sign", {Num(NAN)}, 1},
        {"sqr", {Num(-3)}, 9},
        {"sqrt", {Num(16)}, 4},
        {"power", {Num(2), Num(10)}, 1024},
        {"sin", {Num(3.14159265)}, 0},
        {"dcos", {Num(90)}, 0},
        {"dsin", {Num(180)}, 0},
        {"cos", {Num(0)}, 1},
        {"arccos", {Num(1)}, 0},
        {"median", {Num(3), Num(1), Num(2), Num(4)}, 3},
        {"median", {Num(5)}, 5},
        {"median", {}, 0},
        {"mean", {Num(1), Num(2), Num(6)}, 3},
        {"mean", {}, 0},
        {"clamp", {Num(NAN), Num(0), Num(1)}, 1},
        {"clamp", {Num(-5), Num(0), Num(1)}, 0},
        {"clamp", {Num(0.5), Num(0), Num(1)}, 0.5},
        {"lerp", {Num(10), Num(20), Num(0.25)}, 12.5},
        {"min", {}, 0},
        {"choose", {}, 0},
    };
    // The kind is checked too, so abs of an int32 must still come back as a plain number. Equality
    // treats -0.0 as 0, so either zero passes for ceil(-0.5).
    for (const SCase& c : exact) {
        KZRValue r = Call(c.function, c.args);
        EXPECT_EQ(r.kind, (uint32_t)KIND_NUMBER) << c.function;
        EXPECT_EQ(r.val, c.expected) << c.function << "(" << (c.args.empty() ? "" : TextOf(c.args[0])) << ")";
    }
    // The angle conversions use pi rounded to single precision, 3.1415927410125732, as the
    // expected values show.
    const SCase rounded[] = {
        {"dsin", {Num(30)}, 0.5},
        {"log2", {Num(8)}, 3},
        {"logn", {Num(10), Num(1000)}, 3},
        {"degtorad", {Num(180)}, 3.1415927410125732},
        {"radtodeg", {Num(3.1415927410125732)}, 180},
        {"darctan2", {Num(1), Num(1)}, 45},
        {"darccos", {Num(0)}, 90},
        {"exp", {Num(1)}, M_E},
    };
    for (const SCase& c : rounded)
        EXPECT_NEAR(Real(Call(c.function, c.args)), c.expected, 1e-5) << c.function;
}

// min and max copy one argument whole; equal values keep the earlier one.
TEST_F(NumberFunctions, MinAndMaxReturnAnArgument)
{
    // The kind is the witness: int32 1 and number 1 are equal, so only an int32 result proves that
    // the earlier one was kept.
    KZRValue r = Call("min", {Num(2), Int32(1), Num(1)});
    EXPECT_EQ(r.kind, (uint32_t)KIND_INT32);
    EXPECT_EQ(r.v32, 1);
    r = Call("max", {Num(1), Int64(2), Num(2)});
    EXPECT_EQ(r.kind, (uint32_t)KIND_INT64);
    r = Call("max3", {Num(1), Num(NAN), Num(0)});
    EXPECT_EQ(r.val, 1); // a non-number never wins max
    r = Call("min", {Num(1), Num(NAN)});
    EXPECT_TRUE(std::isnan(r.val)); // ...but replaces the candidate of min
    // The candidate goes from 1 to NaN and then from NaN to 5, so the order of the arguments
    // decides the result.
    r = Call("min3", {Num(1), Num(NAN), Num(5)});
    EXPECT_EQ(r.val, 5); // ...on either side
    KZRValue s = Call("min", {Str("b")});
    EXPECT_EQ(TextResult(s), "b");
}

TEST_F(NumberFunctions, ChooseCopiesOneArgument)
{
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(TextResult(Call("choose", {Str("only")})), "only");
    // Seeding with 7 twice makes the test's own draw the same one choose made. The draw k is the
    // index of the argument, so k = 1 means 20.
    InitRandom(7);
    KZRValue first = Call("choose", {Num(10), Num(20), Num(30)});
    InitRandom(7);
    uint32_t k = KZRandom(3);
    EXPECT_EQ(first.val, 10.0 * (k + 1));
}

// These errors are not fatal: the game goes on with the result its rule gives.
TEST_F(NumberFunctions, DomainErrors)
{
    // The capture collects the text of all three calls below, and the final count shows one report
    // for each.
    KZErrorCapture capture;
    KZRValue r = Call("arccos", {Num(2)});
    EXPECT_EQ(r.kind, (uint32_t)KIND_NUMBER);
    EXPECT_EQ(r.val, 0);
    EXPECT_NE(strstr(capture.Text(), "Error in function arccos()."), nullptr);
    EXPECT_EQ(strstr(capture.Text(), "FATAL"), nullptr);

    r = Call("arcsin", {Num(NAN)});
    EXPECT_EQ(r.kind, (uint32_t)KIND_UNDEFINED); // keeps what it held
    EXPECT_NE(strstr(capture.Text(), "Error in function arcsin()."), nullptr);

    r = Call("sqrt", {Num(-1)});
    EXPECT_EQ(r.kind, (uint32_t)KIND_UNDEFINED);
    EXPECT_NE(strstr(capture.Text(), "Cannot apply sqrt to negative number."), nullptr);
    EXPECT_EQ(capture.Count(), 3);
}

TEST_F(NumberFunctions, DirectEntryPoints)
{
    EXPECT_EQ(KZQSL_abs(-2), 2);
    EXPECT_EQ(KZQSL_sign(-2), -1);
    EXPECT_EQ(KZQSL_sins(3.14159265358979), 0);
    EXPECT_EQ(KZQSL_cos(1.5707963267949), 0);
    EXPECT_NEAR(KZQSL_sins(0.5), std::sin(0.5), 1e-15);
    EXPECT_DOUBLE_EQ(KZQSL_degtorad(90), 1.5707963705062866);

    // b and c are equal but of different kinds, number and int32, so the kind of the result tells
    // them apart.
    KZRValue a(3), b(1), c(1), result;
    RV_SetInt32(&c, 1);
    KZRValue* values[] = {&a, &b, &c};
    KZQSL_min(result, 3, values);
    EXPECT_EQ(result.kind, (uint32_t)KIND_NUMBER); // b, the earlier of the equal ones
    KZQSL_max(result, 3, values);
    EXPECT_EQ(result.val, 3);
    KZQSL_choose(result, 1, values);
    EXPECT_EQ(result.val, 3);
    // With a count of 0 the array is not consulted; the result becomes 0 instead of keeping the 3
    // from the call before.
    KZQSL_choose(result, 0, values);
    EXPECT_EQ(result.val, 0);
}

} // namespace
