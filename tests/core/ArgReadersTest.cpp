/*
 * Checks the readers that turn a built-in's argument into a bool, integer, real, pointer or
 * string, and the errors they report. Conversions are read straight from an array of values. For
 * errors the reader must run inside a built-in, since the message names it: F_Foo is registered as
 * "foo" and runs whatever s_body holds. A test therefore sets s_body first, usually through
 * CallFoo, and then calls through the bridge.
 */
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/Functions.h"
#include "core/ValueArray.h"
#include "support/Values.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs a reader inside a built-in named "foo" called through the bridge, so errors name it.
std::function<void(RValue*)> s_body;
// The table takes a plain function pointer, which can't carry captures, so the test's lambda
// travels through s_body.
void F_Foo(RValue&, CInstance*, CInstance*, int, RValue* args) { s_body(args); }

class ArgReaders : public testing::Test {
protected:
    // CallFoo calls by index 0, which is right only while foo is the first entry; TearDown empties
    // the table to keep it so.
    void SetUp() override { Function_Add("foo", F_Foo, 2, false); }
    void TearDown() override { FINALIZE_Code_Function(); }

    // Calls foo(arg0, arg1) with body reading the arguments.
    void CallFoo(const KZRValue& a0, const KZRValue& a1, std::function<void(RValue*)> body, int argc = 2)
    {
        s_body = std::move(body);
        // Copies of its own, so a body that changes its arguments doesn't touch the caller's
        // values.
        KZRValue result, x0(a0), x1(a1);
        KZRValue* args[] = {&x0, &x1};
        KZQSL_CallLegacyFunction(nullptr, nullptr, result, argc, 0, args);
    }
};

TEST_F(ArgReaders, Conversions)
{
    // The checks below use the position in this list, so a new value belongs at the end.
    KZRValue v[] = {Num(0.5), Num(0.51), Int64(-1), Num(NAN), Bool(NAN), Num(-2.7), Int64(0x100000005LL), Str("12"),
                    Num(4294967295.0), Str(" 2.5 "), Num(1e300), Int32(-3), OfKind(KIND_OBJECT), Str("0x1F")};
    // A number is true only above 0.5, so 0.5 and -1 are both false.
    EXPECT_FALSE(KZGetBool(v, 0));
    EXPECT_TRUE(KZGetBool(v, 1));
    EXPECT_FALSE(KZGetBool(v, 2));
    EXPECT_TRUE(KZGetBool(v, 3));  // a NaN number is true
    EXPECT_FALSE(KZGetBool(v, 4)); // a NaN bool is false
    // Integers truncate toward zero: -2.7 gives -2.
    EXPECT_EQ(KZGetInt32(v, 5), -2);
    // An int64 keeps its low 32 bits: 0x100000005 becomes 5.
    EXPECT_EQ(KZGetInt32(v, 6), 5);
    EXPECT_EQ(KZGetInt32(v, 7), 12);
    EXPECT_EQ(KZGetInt32(v, 3), 0);
    EXPECT_EQ(KZGetUint32(v, 8), 0xFFFFFFFFu);
    // A negative value wraps: -3 becomes 4294967293.
    EXPECT_EQ(KZGetUint32(v, 11), 0xFFFFFFFDu);
    EXPECT_EQ(KZGetInt64(v, 11), -3);
    // A number beyond the int64 range stops at the largest value; as a float, further down, the
    // same number becomes infinite.
    EXPECT_EQ(KZGetInt64(v, 10), INT64_MAX);
    // Spaces around a number in text are accepted, and the next line shows that a 0x prefix is
    // too.
    EXPECT_DOUBLE_EQ(KZGetReal(v, 9), 2.5);
    EXPECT_DOUBLE_EQ(KZGetReal(v, 13), 31.0);
    EXPECT_TRUE(std::isnan(KZGetReal(v, 12)));
    EXPECT_EQ(KZGetFloat(v, 1), 0.51f);
    EXPECT_TRUE(std::isinf(KZGetFloat(v, 10)));
    EXPECT_EQ(KZGetPtrOrInt(v, 5), -2);
    EXPECT_EQ(KZGetString(v, 12), nullptr); // an object: null without an error
    EXPECT_STREQ(KZGetString(v, 7), "12");
}

TEST_F(ArgReaders, WrongKindsNameTheBuiltIn)
{
    // arg makes the wrong value, read checks what the reader falls back to, and text is the
    // complete message. The fallback is 0, false or null, except for KZGetPtrOrInt, which gives
    // -1. Both members are plain function pointers, so their lambdas can't capture.
    struct Case {
        const char* label;
        KZRValue (*arg)();
        void (*read)(RValue*);
        const char* text;
    } cases[] = {
        {"real of undefined", [] { return KZRValue(); }, [](RValue* a) { EXPECT_EQ(KZGetReal(a, 1), 0.0); },
         "foo argument 2 incorrect type (undefined) expecting a Number (KZGR)"},
        {"bool of string", [] { return Str("1"); }, [](RValue* a) { EXPECT_FALSE(KZGetBool(a, 1)); },
         "foo argument 2 incorrect type (string) expecting a Number (KZGB)"},
        {"int32 of array", [] { KZRValue v, one = Num(1); SET_RValue(&v, &one, 0); return v; },
         [](RValue* a) { EXPECT_EQ(KZGetInt32(a, 1), 0); },
         "foo argument 2 incorrect type (array) expecting a Number (KZGI32)"},
        {"uint32 of ptr", [] { KZRValue v; RV_SetPtr(&v, nullptr); return v; },
         [](RValue* a) { EXPECT_EQ(KZGetUint32(a, 1), 0u); },
         "foo argument 2 incorrect type (ptr) expecting a Number (KZGU32)"},
        {"int64 of unset", [] { return OfKind(KIND_UNSET); }, [](RValue* a) { EXPECT_EQ(KZGetInt64(a, 1), 0); },
         "foo argument 2 incorrect type (unknown) expecting a Number"},
        {"float of string", [] { return Str("1"); }, [](RValue* a) { EXPECT_EQ(KZGetFloat(a, 1), 0.0f); },
         "foo argument 2 incorrect type (string) expecting a Number (KZGF)"},
        {"ptr of string", [] { return Str("1"); }, [](RValue* a) { EXPECT_EQ(KZGetPtr(a, 1), nullptr); },
         "foo argument 2 incorrect type (string) expecting a Pointer"},
        {"ptr or int of bool", [] { return Bool(1); }, [](RValue* a) { EXPECT_EQ(KZGetPtrOrInt(a, 1), -1); },
         "foo argument 2 incorrect type (bool) expecting a Number or Pointer"},
        {"string of number", [] { return Num(1); }, [](RValue* a) { EXPECT_EQ(KZGetString(a, 1), nullptr); },
         "foo argument 2 incorrect type (number) expecting a String (KZGS)"},
    };
    for (const Case& c : cases) {
        KZErrorCapture errors;
        // The value goes in as the second argument: index 1 for the reader, "argument 2" in the
        // message.
        CallFoo(Num(0), c.arg(), c.read);
        EXPECT_STREQ(errors.Text(), c.text) << c.label;
    }
}

TEST_F(ArgReaders, AMissingArgumentReadsAsUndefined)
{
    KZErrorCapture errors;
    double read = -1;
    // The list still holds a second value, 2, but argc says 1, so the reader must see undefined.
    // Starting read at -1 shows that the body really ran.
    CallFoo(Num(1), Num(2), [&](RValue* args) { read = KZGetReal(args, 1); }, 1);
    EXPECT_EQ(read, 0.0);
    EXPECT_STREQ(errors.Text(), "foo argument 2 incorrect type (undefined) expecting a Number (KZGR)");
}

TEST_F(ArgReaders, OptionalTrailingArgumentsReachTheBuiltIn)
{
    // bar comes after foo and so gets index 1. It declares one argument but is called with two,
    // and the second must arrive without an error.
    Function_Add("bar", F_Foo, 1, false);
    int seen = 0;
    s_body = [&](RValue* args) { seen = (int)args[1].val; };
    KZRValue result, a0(Num(1)), a1(Num(7));
    KZRValue* args[] = {&a0, &a1};
    KZErrorCapture errors;
    KZQSL_CallLegacyFunction(nullptr, nullptr, result, 2, 1, args);
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(ArgReaders, OutsideABuiltInTheNameIsUnknown)
{
    KZErrorCapture errors;
    KZRValue u;
    // Called outside the bridge, so no built-in is running whose name the message could use.
    KZGetReal(&u, 0);
    EXPECT_STREQ(errors.Text(), "<unknown> argument 1 incorrect type (undefined) expecting a Number (KZGR)");
}

} // namespace
