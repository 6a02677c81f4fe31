// The comparison operators of the object layer: <, == and === over every kind pair that
// matters, strings by code point, objects through valueOf in the asked order, and the
// TypeErrors of operands without a primitive value.
#include "ConvertibleObjects.h"

#include "core/Errors.h"

#include <cmath>
#include <cstring>

namespace {

// Runs the engine's comparison routines over tables of operands and checks their outcomes as short
// texts. Compare picks the routine by operator and folds its differing ways of answering, a plain
// bool, a number in an out value or a failure code, into one string. The first test covers operand
// kinds that must compare without raising an error. The second gives objects chosen conversion
// results for each row, then checks the outcome, the log of conversion methods called and the
// raised error text.
class Comparisons : public ConvertibleObjects {
protected:
    // x op y as "true", "false" or "undefined", or "code N" for a failure.
    static std::string Compare(const char* op, const KZRValue& a, const KZRValue& b, bool leftFirst = true)
    {
        // The routines are handed copies, so the table's values stay as written for the failure
        // message.
        KZRValue x(a), y(b), out;
        int code = 0;
        bool truth;
        // Strict equality answers with a bool and has no failure code, so this branch cannot end
        // in "code N".
        if (strcmp(op, "===") == 0) {
            truth = JS_Global_abstractStrictEqualityComparison(x, y);
        } else if (strcmp(op, "==") == 0) {
            // Neither 0 nor 1: since just an exact 1.0 counts as true below, a routine that wrote
            // nothing could not pass for true.
            out.val = 0.5;
            code = JS_Global_abstractEqualityComparison(out, x, y);
            EXPECT_EQ(RV_Kind(&out), KIND_UNDEFINED); // the kind is the caller's
            truth = out.val == 1.0;
        } else {
            code = JS_Global_abstractRelationalComparison(out, x, y, leftFirst);
            // A successful call that leaves the kind undefined means the operands have no order,
            // as with 1 < NaN. The code is tested first because a failed call may leave the kind
            // undefined too.
            if (code == 0 && RV_Kind(&out) == KIND_UNDEFINED)
                return "undefined";
            EXPECT_TRUE(code != 0 || RV_Kind(&out) == KIND_NUMBER);
            truth = out.val == 1.0;
        }
        // A failure code wins over truth, which means nothing once the routine has failed.
        return code ? "code " + std::to_string(code) : truth ? "true" : "false";
    }
};

TEST_F(Comparisons, OperatorsOverKindPairs)
{
    LoadObjectMode();
    KZObjectBase* a = NewObject();
    KZObjectBase* b = NewObject();
    // One value used on both sides: an array is not equal even to itself under == or ===, while an
    // object is.
    const KZRValue array = EngineArray();
    const double inf = INFINITY;
    // Two strings compare by code point, so "9" < "10" is false because U+0039 is above U+0031.
    // With a number on one side the string is converted, so "9" < 10 is true.
    const struct {
        const char* op;
        // Number kinds mix under ===, so int32 5 equals 5.0, but two int64 values are compared
        // exactly: 2^53 + 1 and 2^53 differ, though as doubles both would be 9007199254740992.
        KZRValue x, y;
        const char* result;
    } cases[] = {
        {"<", Str("a"), Str("ab"), "true"},
        {"<", Str("ab"), Str("a"), "false"},
        {"<", Str("a"), Str("a"), "false"},
        {"<", Str("a"), Str("b"), "true"},
        {"<", Str(""), Str(""), "false"},
        {"<", Str("\xEF\xBD\x9E"), Str("\xF0\x9F\x98\x80"), "true"}, // U+FF5E < U+1F600 by code point
        {"<", Str("\xF0\x9F\x98\x80"), Str("\xEF\xBD\x9E"), "false"},
        {"<", Str("\xD0\xB1\xD0\xB0"), Str("\xD0\xB2"), "true"},   // Cyrillic: U+0431 U+0430 < U+0432
        {"<", Str("\xD1\x8F"), Str("\xD0\xB0\xD0\xB0"), "false"},  // U+044F > U+0430
        {"<", Str("x\xE3\x80"), Str("x\xE3\x81"), "false"},        // both cut short: the ends meet
        {"<", Str("\xC0\x80z"), Str("\xC1\x80"), "true"},          // an overlong 0 ends the text
        {"<", Num(1), Num(NAN), "undefined"},
        {"<", Num(NAN), Num(1), "undefined"},
        {"<", KZRValue(), Num(1), "undefined"},
        {"<", Num(0.0), Num(-0.0), "false"},
        {"<", Num(-0.0), Num(0.0), "false"},
        {"<", Num(-inf), Num(-1e308), "true"},
        {"<", Num(inf), Num(inf), "false"},
        {"<", Num(1e308), Num(inf), "true"},
        {"<", Str("10"), Num(9), "false"},
        {"<", Str("9"), Str("10"), "false"},
        {"<", Str("9"), Num(10), "true"},
        {"<", OfKind(KIND_NULL), Num(1), "true"},
        {"<", Bool(1), Num(2), "true"},
        {"<", Int32(5), Num(5.5), "true"},
        {"<", Int64(-3), Int32(-2), "true"},
        {"==", Str("1"), Num(1), "true"},
        {"==", Num(1), Str("1"), "true"},
        {"==", Bool(1), Str("1"), "true"},
        {"==", Str("1"), Bool(1), "true"},
        {"==", Bool(1), Num(1), "true"},
        {"==", KZRValue(), OfKind(KIND_NULL), "true"},
        {"==", OfKind(KIND_NULL), KZRValue(), "true"},
        {"==", OfKind(KIND_NULL), Num(0), "false"},
        {"==", KZRValue(), Num(0), "false"},
        {"==", Num(NAN), Num(NAN), "false"},
        {"==", Str(""), Num(0), "true"},
        {"==", Str(" 0x10 "), Int32(16), "true"},
        {"==", Int32(5), Int64(5), "true"},
        {"==", Obj(a), Obj(a), "true"},
        {"==", Obj(a), Obj(b), "false"},
        {"==", Obj(a), OfKind(KIND_NULL), "false"},
        {"==", array, array, "false"},
        {"===", Int32(5), Num(5), "true"},
        {"===", Num(NAN), Num(NAN), "false"},
        {"===", Num(0.0), Num(-0.0), "true"},
        {"===", KZRValue(), OfKind(KIND_NULL), "false"},
        {"===", Str("1"), Num(1), "false"},
        {"===", Str("ab"), Str("ab"), "true"},
        {"===", Bool(1), Bool(1), "true"},
        {"===", Bool(1), Num(1), "false"},
        {"===", Int64((1LL << 53) + 1), Int64(1LL << 53), "false"},
        {"===", Obj(a), Obj(a), "true"},
        {"===", Obj(a), Obj(b), "false"},
        {"===", array, array, "false"},
        {"===", OfKind(KIND_UNSET), OfKind(KIND_UNSET), "false"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each row, so an error is reported against the pair that raised it.
        KZErrorCapture errors;
        EXPECT_EQ(Compare(c.op, c.x, c.y), c.result) << Show(c.x) << ' ' << c.op << ' ' << Show(c.y);
        EXPECT_EQ(errors.Count(), 0) << errors.Text();
    }
}

TEST_F(Comparisons, ObjectsConvertInTheAskedOrderOrRaise)
{
    LoadObjectMode();
    KZObjectBase* seven = Convertible();
    KZObjectBase* other = Convertible();
    KZObjectBase* raising = Convertible(nullptr, RaiseInMethod);
    // Serves as a valueOf result that is not a primitive, which makes the conversion go on to
    // toString.
    KZObjectBase* plain = NewObject();
    KZObjectBase* empty = NewObject();
    // A null prototype cuts the object off from any inherited valueOf or toString, so its
    // conversion has nothing to call and fails with code 1.
    empty->AddNull("[[Prototype]]", 0);
    const struct {
        const char* op;
        KZRValue x, y;
        // Matters for < alone. With raising on the left, true stops at once and logs "raise ",
        // while false converts the right operand first and logs "valueOf raise ".
        bool leftFirst;
        KZRValue valueOf, toString;
        const char* result;
        // The methods called, in order, each followed by a space. It stays empty where no
        // conversion is needed, as when an object is compared with itself or with null.
        const char* calls;
        const char* error; // a part of the raised TypeError's text
    } cases[] = {
        {"==", Obj(seven), Num(7), true, Num(7), Str("x"), "true", "valueOf ", ""},
        {"==", Str("7"), Obj(seven), true, Num(7), Str("x"), "true", "valueOf ", ""},
        {"==", Obj(seven), Obj(seven), true, Num(7), Str("x"), "true", "", ""},
        {"==", Bool(1), Obj(seven), true, Num(1), Str("x"), "true", "valueOf ", ""},
        {"==", OfKind(KIND_NULL), Obj(seven), true, Num(7), Str("x"), "false", "", ""},
        {"<", Obj(seven), Obj(other), true, Num(7), Str("x"), "false", "valueOf valueOf ", ""},
        {"<", Obj(raising), Obj(seven), false, Num(7), Str("x"), "code 2", "valueOf raise ", ""},
        {"<", Obj(raising), Obj(seven), true, Num(7), Str("x"), "code 2", "raise ", ""},
        {"<", Obj(seven), Num(8), true, Obj(plain), Str("7"), "true", "valueOf toString ", ""},
        {"<", Obj(empty), Num(8), true, Num(1), Num(1), "code 1", "", "Comparison failed to convert left argument to primitive value."},
        {"<", Num(8), Obj(empty), true, Num(1), Num(1), "code 1", "", "TypeError"},
        {"==", Num(1), Obj(empty), true, Num(1), Num(1), "code 1", "", "Failed to convert right-hand-side of == to a primitive."},
        {"==", Obj(empty), Str("1"), true, Num(1), Num(1), "code 1", "", "Failed to convert left-hand-side of == to a primitive."},
        {"==", Obj(raising), Num(1), true, Num(1), Num(1), "code 2", "raise ", ""},
    };
    for (const auto& c : cases) {
        // Sets what valueOf and toString return for this row, so it has to run before Compare.
        Returning(c.valueOf, c.toString);
        KZErrorCapture errors;
        const std::string what = Show(c.x) + ' ' + c.op + ' ' + Show(c.y);
        EXPECT_EQ(Compare(c.op, c.x, c.y, c.leftFirst), c.result) << what;
        EXPECT_EQ(g_convertCalls, c.calls) << what;
        // Code 1 rows expect a TypeError text from the comparison itself. Code 2 rows, where a
        // method raised, expect no captured report, so their error is empty.
        if (*c.error)
            EXPECT_NE(strstr(errors.Text(), c.error), nullptr) << what << ": " << errors.Text();
        else
            EXPECT_EQ(errors.Count(), 0) << what << ": " << errors.Text();
        // Cleared after each row so that an exception raised by a conversion method does not carry
        // over into the next comparison.
        g_fDoExceptionUnwind = false;
    }
}

} // namespace
