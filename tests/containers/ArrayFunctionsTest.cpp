/*
 * Exercises the script-callable array functions: type queries, creating, measuring, reading,
 * writing, comparing and copying. The tests reach them by name, through Call with values, CallWith
 * with pointers to the test's own values, or CallDirect with a free argument count, then check the
 * result and often look straight into the array's rows. One flat index addresses both dimensions,
 * as row times 32000 plus column, so a single large index can create new rows. Refused arguments
 * are reported as errors, which a KZErrorCapture created before the call collects.
 */
#include "containers/MathCall.h"
#include "core/Errors.h"
#include "core/ValueArray.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using ArrayFunctions = MathFamily;

// An array value holding the given numbers in row 0.
KZRValue ArrayOf(const std::vector<double>& numbers)
{
    KZRValue a;
    // The first SET_RValue turns the undefined value into an array, so an empty list returns an
    // undefined value, not an empty array. The index is flat, so a list longer than 32000 numbers
    // would spill into row 1.
    for (size_t i = 0; i < numbers.size(); ++i) {
        KZRValue n(numbers[i]);
        SET_RValue(&a, &n, (int32_t)i);
    }
    return a;
}

// Row 0 of an array value as numbers.
std::vector<double> Row0(const KZRValue& a)
{
    std::vector<double> out;
    // The pointer is read without a look at the kind, so callers must pass an array value. One
    // without storage or without rows gives an empty vector.
    const RefDynamicArrayOfRValue* r = a.pRefArray;
    if (r && r->m_rowCount > 0)
        for (int32_t j = 0; j < r->m_pRows[0].length; ++j)
            out.push_back(REAL_RValue(&r->m_pRows[0].items[j]));
    return out;
}

// Calls a registered function with an argument count other than its registered one.
KZRValue CallDirect(const char* name, std::vector<KZRValue*> args)
{
    std::vector<RValue> plain;
    for (KZRValue* v : args)
        plain.push_back(*v); // borrowed, as the bridge passes them
    KZRValue result;
    // Going straight to the table entry leaves the bridge out, and the count handed over is
    // exactly the size of args.
    the_functions[IndexOf(name)].function(result, nullptr, nullptr, (int)plain.size(), plain.data());
    return result;
}

TEST_F(ArrayFunctions, TypeTests)
{
    // The queries match the exact kind rather than anything numeric: an Int32 is not is_real.
    struct SCase {
        const char* function;
        KZRValue value;
        double expected;
    } cases[] = {
        {"is_real", Num(1), 1},      {"is_real", Int32(1), 0},          {"is_string", Num(1), 0},
        {"is_string", Str("s"), 1},  {"is_array", ArrayOf({1}), 1},     {"is_bool", Bool(1), 1},
        {"is_int32", Int32(1), 1},   {"is_int64", Int64(1), 1},         {"is_undefined", KZRValue(), 1},
        {"is_ptr", OfKind(KIND_PTR), 1}, {"is_vec3", OfKind(KIND_VEC3), 1}, {"is_vec4", OfKind(KIND_VEC4), 1},
        {"is_matrix", OfKind(KIND_VEC44), 1},
        {"is_real", OfKind(0x01000000), 0}, // extra bits in the kind word match nothing
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Real(Call(c.function, {c.value})), c.expected) << c.function << " " << KindName(&c.value);
    EXPECT_EQ(TextResult(Call("typeof", {OfKind(KIND_UNSET)})), "unknown");
    EXPECT_EQ(TextResult(Call("typeof", {Bool(0)})), "bool");
    EXPECT_EQ(TextResult(Call("typeof", {ArrayOf({})})), "undefined");
}

TEST_F(ArrayFunctions, CreateAndMeasure)
{
    KZRValue a = Call("array_create", {Num(3), Num(7)});
    ASSERT_EQ(a.kind, (uint32_t)KIND_ARRAY);
    EXPECT_EQ(Row0(a), (std::vector<double>{7, 7, 7}));
    EXPECT_EQ(Real(Call("array_length_1d", {a})), 3);
    EXPECT_EQ(Real(Call("array_height_2d", {a})), 1);
    EXPECT_EQ(Real(Call("array_length_2d", {a, Num(0)})), 3);
    // A row that does not exist, past the end or negative, measures 0 and is not an error.
    EXPECT_EQ(Real(Call("array_length_2d", {a, Num(1)})), 0);
    EXPECT_EQ(Real(Call("array_length_2d", {a, Num(-1)})), 0);

    KZRValue s = Call("array_create", {Num(2), Str("s")});
    EXPECT_STREQ(RV_Text(&s.pRefArray->m_pRows[0].items[1]), "s");
    // Without a fill value the elements are numbers, not undefined.
    KZRValue zero = Call("array_create", {Num(2)});
    EXPECT_EQ(zero.pRefArray->m_pRows[0].items[1].kind, (uint32_t)KIND_NUMBER);

    // Zero elements still give a real array, with storage but no rows.
    KZRValue empty = Call("array_create", {Num(0)});
    EXPECT_EQ(empty.kind, (uint32_t)KIND_ARRAY);
    EXPECT_EQ(empty.pRefArray->m_rowCount, 0);
    EXPECT_EQ(Real(Call("array_length_1d", {empty})), 0);
    EXPECT_EQ(Real(Call("array_length_1d", {Num(4)})), 0);
}

TEST_F(ArrayFunctions, SetWritesTheSharedArray)
{
    KZRValue a = ArrayOf({1, 2, 3});
    KZRValue alias = a; // the same array through another variable
    KZRValue i = Num(1), v = Num(20);
    Call("array_set", {a, Num(1), Num(20)});
    EXPECT_EQ(Row0(alias), (std::vector<double>{1, 20, 3}));

    // This writes 20 over 20, so the result fits either order; the call with 30 below tells old
    // from new, returning 20 while 30 is stored.
    KZRValue post = CallWith("array_set_post", {&a, &i, &v});
    EXPECT_EQ(post.val, 20);
    KZRValue v2 = Num(30);
    post = CallWith("array_set_post", {&a, &i, &v2});
    EXPECT_EQ(post.val, 20); // the element before
    KZRValue v3 = Num(40);
    KZRValue pre = CallWith("array_set_pre", {&a, &i, &v3});
    EXPECT_EQ(pre.val, 40); // the element after
    EXPECT_EQ(Row0(alias), (std::vector<double>{1, 40, 3}));

    // Flat index 32000 is row 1, column 0, so the write adds a second row holding one element.
    Call("array_set", {a, Num(32000), Num(9)});
    ASSERT_EQ(a.pRefArray->m_rowCount, 2);
    EXPECT_EQ(a.pRefArray->m_pRows[1].length, 1);
    EXPECT_EQ(a.pRefArray->m_pRows[1].items[0].val, 9);
    EXPECT_EQ(Real(Call("array_get", {a, Num(32000)})), 9);
}

TEST_F(ArrayFunctions, GetOutOfRangeIsFatal)
{
    KZRValue a = ArrayOf({1, 2, 3});
    EXPECT_EQ(Real(Call("array_get", {a, Num(2)})), 3);
    EXPECT_EQ(Call("array_get", {Num(1), Num(0)}).kind, (uint32_t)KIND_UNDEFINED);

    KZErrorCapture capture;
    KZRValue r = Call("array_get", {a, Num(5)});
    // The first pair is the row and column asked for, the second the row count and that row's
    // length.
    EXPECT_STREQ(capture.Text(), "array_get :: Index [0,5] out of range [1,3]");
    EXPECT_EQ(r.val, 0);
    Call("array_get", {a, Num(INT32_MIN)}); // the "no index" value is just out of range
    EXPECT_EQ(capture.Count(), 2);
    Call("array_get", {a, Num(64000)});
    // 64000 is row 2, column 0. The array has one row, so row 2 has no length to report and -1
    // takes its place.
    EXPECT_STREQ(capture.Text(), "array_get :: Index [2,0] out of range [1,-1]");
}

TEST_F(ArrayFunctions, TwoDimensionalFunctionsNeedTheirFullCount)
{
    KZRValue a = ArrayOf({1, 2});
    KZRValue i = Num(0), j = Num(1), v = Num(5), far = Num(9);
    // Called with only their registered count, one short, they read nothing.
    EXPECT_EQ(Call("array_get_2D", {a, Num(0)}).kind, (uint32_t)KIND_UNDEFINED);
    // The bridge passes the extra argument on, so the full form works from scripts.
    EXPECT_EQ(Call("array_get_2D", {a, i, j}).val, 2);
    EXPECT_EQ(CallDirect("array_get_2D", {&a, &i, &j}).val, 2);
    EXPECT_EQ(CallDirect("array_get_2D", {&a, &far, &j}).val, 0); // past the end: 0, no report

    CallDirect("array_set_2D", {&a, &i, &j, &v});
    EXPECT_EQ(Row0(a), (std::vector<double>{1, 5}));
    KZRValue v2 = Num(6);
    EXPECT_EQ(CallDirect("array_set_2D_post", {&a, &i, &j, &v2}).val, 5);
    KZRValue v3 = Num(7);
    // j serves as row and column: row 1 does not exist yet, so the write creates it with two
    // elements, and the result is the new value.
    EXPECT_EQ(CallDirect("array_set_2D_pre", {&a, &j, &j, &v3}).val, 7);
    EXPECT_EQ(a.pRefArray->m_pRows[1].items[1].val, 7);
    // An index beyond the 32-bit range writes nothing.
    KZRValue huge = Num(2000000000);
    // Row 2000000000 times 32000 is far above the int32 limit, so the row count must stay at 2.
    CallDirect("array_set_2D", {&a, &huge, &j, &v});
    EXPECT_EQ(a.pRefArray->m_rowCount, 2);

    KZErrorCapture capture;
    Call("array_set_2D", {a, i, j});
    EXPECT_STREQ(capture.Text(), "array_set_2d :: takes 4 arguments");
    // The count is short here too, but the kind of argument 0 decides which message appears.
    Call("array_set_2D", {Num(1), i, j});
    EXPECT_STREQ(capture.Text(), "array_set_2d :: argument 0 is not an array");
}

TEST_F(ArrayFunctions, SetterChecks)
{
    KZErrorCapture capture;
    KZRValue none;
    none.kind = KIND_ARRAY; // an array value without storage
    struct SCase {
        const char* function;
        std::vector<KZRValue> args;
        const char* message;
    } cases[] = {
        {"array_set", {Num(1), Num(0), Num(0)}, "array_set :: argument 0 is not an array"},
        {"array_set", {none, Num(0), Num(0)}, "array_set :: takes 3 arguments"},
        {"array_set_pre", {OfKind(KIND_ARRAY | 0x01000000), Num(0), Num(0)}, "array_set :: argument 0 is not an array"},
        {"array_equals", {Num(1), ArrayOf({1})}, "array_equals :: argument 0 is not an array"},
        {"array_equals", {ArrayOf({1}), Num(1)}, "array_equals :: argument 1 is not an array"},
        {"array_copy", {ArrayOf({1}), Num(0), Str("x"), Num(0), Num(1)}, "array_copy :: argument 2 is not an array"},
        {"array_create", {}, "array_create :: takes 1 or 2 arguments"},
        {"array_create", {Num(200000000)}, "array_create :: cannot create an array of 200000000 elements"},
    };
    for (const SCase& c : cases) {
        // Clearing first means a case that reports nothing cannot be judged by the preceding
        // case's text.
        capture.Clear();
        Call(c.function, c.args);
        EXPECT_STREQ(capture.Text(), c.message) << c.function;
    }
    // The message choice looks at argument 0's whole kind word.
    KZRValue flagged = ArrayOf({1});
    // This sets bit 24, just above the 24 bits that hold the kind, so a masked comparison still
    // sees an array and a whole-word one does not.
    flagged.kind |= 0x01000000;
    capture.Clear();
    CallWith("array_equals", {&flagged, &none});
    EXPECT_EQ(capture.Count(), 0); // both are arrays by their low 24 bits
    KZRValue one = Num(1);
    CallWith("array_equals", {&flagged, &one});
    EXPECT_STREQ(capture.Text(), "array_equals :: argument 0 is not an array");
    flagged.kind = KIND_ARRAY;
}

TEST_F(ArrayFunctions, Equals)
{
    // b differs from a by 1e-12, within the tolerance for equal numbers; c differs by 0.1, and d
    // is shorter.
    KZRValue a = ArrayOf({1, 2}), b = ArrayOf({1, 2 + 1e-12}), c = ArrayOf({1, 2.1}), d = ArrayOf({1});
    KZRValue none;
    none.kind = KIND_ARRAY;
    KZRValue r = Call("array_equals", {a, b});
    EXPECT_EQ(r.kind, (uint32_t)KIND_BOOL);
    EXPECT_EQ(r.val, 1);
    EXPECT_EQ(Real(Call("array_equals", {a, c})), 0);
    EXPECT_EQ(Real(Call("array_equals", {a, d})), 0);
    // An array without storage equals one with no rows.
    EXPECT_EQ(Real(Call("array_equals", {none, Call("array_create", {Num(0)})})), 1);
}

TEST_F(ArrayFunctions, CopyWithinOneArrayReadsBeforeWriting)
{
    KZRValue a = ArrayOf({1, 2, 3});
    // The arguments are destination, its index, source, its index and length. Copying element by
    // element in place would spread the first value and give 1, 1, 1, 1.
    Call("array_copy", {a, Num(1), a, Num(0), Num(3)});
    EXPECT_EQ(Row0(a), (std::vector<double>{1, 1, 2, 3}));

    // A growing destination row moves; the copy still reads live elements (checked by ASan).
    KZRValue big = ArrayOf({0, 1, 2, 3, 4, 5, 6, 7});
    Call("array_copy", {big, Num(100), big, Num(0), Num(8)});
    // Eight elements from index 100 end at 107, so the row grows to 108.
    EXPECT_EQ(big.pRefArray->m_pRows[0].length, 108);
    EXPECT_EQ(big.pRefArray->m_pRows[0].items[107].val, 7);
}

TEST_F(ArrayFunctions, CopyPastTheSourceLeavesTheDestination)
{
    KZRValue dest = ArrayOf({9, 9, 9, 9});
    KZRValue src = ArrayOf({1, 2});
    // Only source index 1 exists in the range 1 to 4, so one element is written and the other
    // three nines stay.
    Call("array_copy", {dest, Num(0), src, Num(1), Num(4)});
    EXPECT_EQ(Row0(dest), (std::vector<double>{2, 9, 9, 9}));
    // Huge lengths and negative indices touch only what exists.
    Call("array_copy", {dest, Num(2), src, Num(-1), Num(2147483647)});
    // Source index -1 is skipped, leaving destination 2 alone; source 0 and 1 land at 3 and 4,
    // which grows the row to five.
    EXPECT_EQ(Row0(dest), (std::vector<double>{2, 9, 9, 1, 2}));
    Call("array_copy", {dest, Num(2147483647), src, Num(0), Num(2)}); // the second is beyond any index
    EXPECT_EQ(Row0(dest), (std::vector<double>{2, 9, 9, 1, 2}));
    // 2147483647 is row 67108, column 27647, so the one element written there makes 67109 rows.
    EXPECT_EQ(dest.pRefArray->m_rowCount, 67109);
    Call("array_copy", {dest, Num(0), src, Num(0), Num(0)});
    EXPECT_EQ(Row0(dest).size(), 5u);
}

} // namespace
