// The global functions: parseInt and parseFloat over one table of texts and radixes, isNaN
// and isFinite, and the URI functions that are not provided.
#include "ConvertibleObjects.h"

#include "core/Errors.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Checks the global number functions at the level of their native routines. The table tests hand
// each routine to Call, which invokes it by pointer with null instances, while the URI test looks
// its functions up on g_pGlobal and calls them as function objects. A KZErrorCapture gathers the
// errors raised during its lifetime, so its scope decides which calls it reports on. The
// conversion test also shares the g_fDoExceptionUnwind flag with the engine and clears it between
// calls, so that one exception is not taken for the next.
class GlobalFunctions : public ObjectMode {};

// The list is taken by value because the routine wants a pointer to non-const values and the
// tables are const. An empty list passes a count of 0, and data() may then be null.
KZRValue Call(TRoutine fn, std::vector<KZRValue> args)
{
    KZRValue result;
    fn(result, nullptr, nullptr, (int)args.size(), args.data());
    return result;
}

TEST_F(GlobalFunctions, ParseIntAndParseFloat)
{
    LoadObjectMode();
    const double nan = NAN, inf = INFINITY;
    // The radix rows expect a cut to a 32-bit integer: 16.9 acts as 16, and 4294967312 is 2^32 +
    // 16, so both read "ff" as 255. Radix 0 means the default, while 1 and 37 lie outside 2 to 36
    // and give NaN. In radix 10 the text "0x10" ends at the x and gives 0.
    const struct {
        TRoutine fn;
        std::vector<KZRValue> args;
        // parseInt results wrap to signed 32 bits, so 2147483648 comes out as -2147483648 and
        // 4294967296 as 0. In parseFloat the overflowing 1e400 gives NaN, but the underflowing
        // 1e-400 gives 0.
        double expected;
    } cases[] = {
        {JS_Global_parseInt, {Str("  -0x1F")}, -31},
        {JS_Global_parseInt, {Str("\t\n\f\r +7")}, 7},
        {JS_Global_parseInt, {Str("12abc")}, 12},
        {JS_Global_parseInt, {Str("")}, nan},
        {JS_Global_parseInt, {Str("0x")}, nan},
        {JS_Global_parseInt, {}, nan},
        {JS_Global_parseInt, {Str("11"), Num(2)}, 3},
        {JS_Global_parseInt, {Str("z"), Num(36)}, 35},
        {JS_Global_parseInt, {Str("Z"), Num(36)}, 35},
        {JS_Global_parseInt, {Str("10"), Num(0)}, 10},
        {JS_Global_parseInt, {Str("10"), Num(1)}, nan},
        {JS_Global_parseInt, {Str("10"), Num(37)}, nan},
        {JS_Global_parseInt, {Str("0x10"), Num(16)}, 16},
        {JS_Global_parseInt, {Str("0x10"), Num(10)}, 0},
        {JS_Global_parseInt, {Str("ff"), Num(16.9)}, 255},
        {JS_Global_parseInt, {Str("ff"), Num(4294967312.0)}, 255},
        {JS_Global_parseInt, {Str("\v12")}, nan},
        {JS_Global_parseInt, {Str("2147483648")}, -2147483648.0},
        {JS_Global_parseInt, {Str("4294967296")}, 0},
        {JS_Global_parseInt, {Num(42)}, 42},
        {JS_Global_parseFloat, {Str("3.14abc")}, 3.14},
        {JS_Global_parseFloat, {Str(" \t-2.5e1x")}, -25},
        {JS_Global_parseFloat, {Str("abc")}, nan},
        {JS_Global_parseFloat, {Str("-")}, nan},
        {JS_Global_parseFloat, {Str("0x1A")}, 26},
        {JS_Global_parseFloat, {Str("Infinity")}, inf},
        {JS_Global_parseFloat, {Str("1e400")}, nan},
        {JS_Global_parseFloat, {Str("1e-400")}, 0},
        {JS_Global_parseFloat, {}, nan},
    };
    KZErrorCapture errors;
    for (const auto& c : cases) {
        // The label shows just the first argument, so the rows for "10" with radix 0, 1 and 37
        // read alike when one fails.
        std::string what = (c.fn == JS_Global_parseInt ? "parseInt " : "parseFloat ") +
                           (c.args.empty() ? std::string("()") : Show(c.args[0]));
        KZRValue r = Call(c.fn, c.args);
        ASSERT_EQ(RV_Kind(&r), KIND_NUMBER) << what;
        if (std::isnan(c.expected)) {
            // NaN is unequal to itself, so its bits are compared. This also pins the exact
            // pattern: sign clear, every other bit set.
            uint64_t bits = 0;
            memcpy(&bits, &r.val, sizeof bits);
            EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull) << what;
        } else {
            EXPECT_EQ(r.val, c.expected) << what;
        }
    }
    // Minus zero never comes out of parseInt.
    KZRValue zero = Call(JS_Global_parseInt, {Str("-0")});
    // Minus zero compares equal to zero, so only the sign bit tells them apart.
    EXPECT_FALSE(std::signbit(zero.val));
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
}

TEST_F(GlobalFunctions, IsNaNAndIsFinite)
{
    LoadObjectMode();
    const struct {
        TRoutine fn;
        std::vector<KZRValue> args;
        const char* shown;
    } cases[] = {
        {F_JS_IsNaN, {}, "true:0"},           {F_JS_IsNaN, {Str("abc")}, "true:0"},
        {F_JS_IsNaN, {Str("12")}, "false:0"}, {F_JS_IsNaN, {Bool(1)}, "false:0"},
        {F_JS_IsFinite, {Num(INFINITY)}, "false:0"}, {F_JS_IsFinite, {Str("1e400")}, "false:0"},
        {F_JS_IsFinite, {Str("12")}, "true:0"},      {F_JS_IsFinite, {}, "false:0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(Call(c.fn, c.args)), c.shown) << (c.fn == F_JS_IsNaN ? "isNaN " : "isFinite ")
                                                        << (c.args.empty() ? "()" : Show(c.args[0]));
}

TEST_F(GlobalFunctions, TheURIFunctionsAreNotProvided)
{
    LoadObjectMode();
    for (const char* name : {"decodeURI", "decodeURIComponent", "encodeURI", "encodeURIComponent"}) {
        RValue* fn = JS_OwnEntry(g_pGlobal, name);
        ASSERT_TRUE(fn && RV_Kind(fn) == KIND_OBJECT) << name;
        // A new capture for each name keeps the text down to that one call's message.
        KZErrorCapture errors;
        KZRValue arg = Str("a%20b"), result;
        Call_KZObjectBase(g_pGlobal, &result, fn->pObj, 1, &arg);
        EXPECT_STREQ(errors.Text(), "Unable to find a handler for exception ReferenceError: unimplemented function") << name;
    }
}

class GlobalConversions : public ConvertibleObjects {};

// A value that does not convert counts as NaN to isNaN and isFinite, and parseInt and
// parseFloat refuse it with their own TypeError. An exception raised while converting the text
// stops parseInt at once; one raised while converting the radix lets it finish with radix 16.
TEST_F(GlobalConversions, ConversionsThatFailOrRaise)
{
    LoadObjectMode();
    KZObjectBase* noPrimitive = Convertible();
    // Both conversion methods now return objects, so noPrimitive has no primitive value to offer.
    Returning(Obj(NewObject()), Obj(NewObject()));
    const struct {
        TRoutine fn;
        const char* shown;
        const char* error;
    } refused[] = {
        {F_JS_IsNaN, "true:0", ""},
        {F_JS_IsFinite, "false:0", ""},
        {JS_Global_parseInt, "7:0", "TypeError: parseInt expects a string as the first argument"},
        {JS_Global_parseFloat, "7:0", "TypeError: parseFloat expects a string as the first argument"},
    };
    for (const auto& c : refused) {
        KZErrorCapture errors;
        // Starting from 7 shows whether the routine wrote a result: a refusal leaves "7:0", while
        // isNaN and isFinite replace it.
        KZRValue arg = Obj(noPrimitive), result(7);
        c.fn(result, nullptr, nullptr, 1, &arg);
        EXPECT_EQ(Show(result), c.shown) << c.error;
        EXPECT_EQ(errors.Text(), *c.error ? std::string("Unable to find a handler for exception ") + c.error : "");
        // A refusal may leave the exception pending, which must not carry over into the next case.
        g_fDoExceptionUnwind = false;
    }

    // The text's toString gives an object, then its valueOf raises.
    KZObjectBase* raising = Convertible(nullptr, RaiseInMethod);
    KZRValue textArgs[1] = {Obj(raising)}, result(7);
    JS_Global_parseInt(result, nullptr, nullptr, 1, textArgs);
    EXPECT_EQ(Show(result), "7:0");
    EXPECT_TRUE(g_fDoExceptionUnwind);
    // Cleared so that the check after the radix call proves a new exception.
    g_fDoExceptionUnwind = false;
    // The radix's valueOf raises: "ff" is read in radix 16 and the exception stays pending.
    KZRValue radixArgs[2] = {Str("ff"), Obj(raising)};
    JS_Global_parseInt(result, nullptr, nullptr, 2, radixArgs);
    // 15 * 16 + 15 = 255, so unlike the failed text conversion this call does write its result.
    EXPECT_EQ(Show(result), "255:0");
    EXPECT_TRUE(g_fDoExceptionUnwind);
}

} // namespace
