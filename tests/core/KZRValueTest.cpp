/*
 * Tests the operators, copying and moving of the script value type, and the text builder that
 * prints values. Arithmetic keeps the kind of the left operand and converts the right one to it;
 * pairs that do not fit raise an error and leave the left value unchanged. Strings and arrays sit
 * in shared, counted holders, so many checks look at reference counts and owners as well as at
 * contents. The last test ties the two-operand operators to the compound ones bit by bit.
 */
#include "core/Errors.h"
#include "core/KZRValue.h"
#include "core/ValueArray.h"
#include "support/Values.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(KZRValueOps, LeftKindNeverChanges)
{
    KZRValue i = Int32(3);
    // The fraction is dropped and not rounded: 3 and 2 give 5, and the value does not turn into a
    // floating number.
    i += 2.7;
    EXPECT_EQ(i.kind, (uint32_t)KIND_INT32);
    EXPECT_EQ(i.v32, 5);

    KZRValue j = Int32(3);
    j += Num(2.7);
    EXPECT_EQ(j.kind, (uint32_t)KIND_INT32);
    EXPECT_EQ(j.v32, 5);

    KZRValue b = Bool(1.0);
    b += 2;
    EXPECT_EQ(b.kind, (uint32_t)KIND_BOOL);
    // A bool keeps its value as a double and is not brought back to 0 or 1.
    EXPECT_EQ(b.val, 3.0);

    KZRValue w = Int64(0x100000000LL);
    w += -1; // borrows across the 32-bit halves
    EXPECT_EQ(w.v64, 0xFFFFFFFFLL);

    KZRValue p = Int32(7);
    KZRValue q = p * 0.12; // the factor truncates to 0
    EXPECT_EQ(q.kind, (uint32_t)KIND_INT32);
    EXPECT_EQ(q.v32, 0);
    EXPECT_EQ(p.v32, 7);
}

TEST(KZRValueOps, IntegersWrap)
{
    KZRValue i = Int32(INT32_MAX);
    ++i;
    EXPECT_EQ(i.v32, INT32_MIN);
    // The product is 2 to the 32nd, whose low 32 bits are 0.
    KZRValue m = Int32(0x10000) * 0x10000;
    EXPECT_EQ(m.v32, 0);
    KZRValue l = Int64(INT64_MIN);
    --l;
    EXPECT_EQ(l.v64, INT64_MAX);
    KZRValue big = Int64(INT64_MAX);
    big *= Num(2);
    // Twice the maximum is 2 to the 64th less 2, which reads as -2 in 64 signed bits.
    EXPECT_EQ(big.v64, -2);
    KZRValue huge = Int32(1);
    // The low word of the int64 maximum is 0xFFFFFFFF, that is -1, and 1 + -1 gives 0.
    huge += 1e30; // the double saturates at int64 and its low word is added
    EXPECT_EQ(huge.v32, 0);
}

TEST(KZRValueOps, PostIncrementReturnsTheOldValue)
{
    KZRValue n = Num(1.5);
    KZRValue old = n++;
    EXPECT_EQ(old.val, 1.5);
    EXPECT_EQ(n.val, 2.5);
    KZRValue d = n--;
    EXPECT_EQ(d.val, 2.5);
    EXPECT_EQ(n.val, 1.5);
}

TEST(KZRValueOps, ConcatenationMakesANewHolder)
{
    KZRValue a = Str("ab");
    // The copy shares the holder with a, so appending in place would change both values.
    KZRValue shared(a);
    RefString* old = a.pRefString;
    a += Str("cd");
    EXPECT_STREQ(RV_Text(&a), "abcd");
    EXPECT_NE(a.pRefString, old);
    // The size leaves out the terminator.
    EXPECT_EQ(a.pRefString->m_size, 4);
    EXPECT_STREQ(RV_Text(&shared), "ab");
    // Back to 1, because a let go of the old holder when it took the new one.
    EXPECT_EQ(shared.pRefString->m_refCount, 1);

    a += "!";
    EXPECT_STREQ(RV_Text(&a), "abcd!");
    // Left and right are the same value, so the old text must be read before its holder is
    // released.
    a += a;
    EXPECT_STREQ(RV_Text(&a), "abcd!abcd!");
    a += KZRValue(); // an undefined right value appends nothing
    EXPECT_STREQ(RV_Text(&a), "abcd!abcd!");

    // The sum is built on a copy, which leaves the left operand as it was.
    KZRValue sum = shared + Str("xy");
    EXPECT_STREQ(RV_Text(&sum), "abxy");
    EXPECT_STREQ(RV_Text(&shared), "ab");
}

TEST(KZRValueOps, KindErrors)
{
    struct Case {
        const char* label;
        void (*run)();
        // The one-operand operators report their value as both lhs and rhs, and a * 2 is reported
        // as *= because it runs through the compound operator.
        const char* text;
    } cases[] = {
        {"++ undefined", [] { KZRValue u; ++u; }, "invalid type for ++ lhs=undefined (type=5), rhs=undefined (type=5)"},
        {"-- string", [] { KZRValue s = Str("x"); --s; }, "invalid type for -- lhs=x (type=1), rhs=x (type=1)"},
        {"number += text", [] { KZRValue n = Num(1); n += "x"; }, "unable to add a string to a number"},
        {"int32 += text", [] { KZRValue n = Int32(1); n += "x"; }, "unable to add a string to a number"},
        {"string += 1", [] { KZRValue s = Str("x"); s += 1; }, "unable to add a number to string"},
        {"string += 1.5", [] { KZRValue s = Str("x"); s += 1.5; }, "unable to add a number to string"},
        {"string += bool", [] { KZRValue s = Str("x"); s += Bool(1); }, "unable to add a number to string"},
        {"string -= string", [] { KZRValue s = Str("x"); s -= Str("y"); },
         "invalid type for -= lhs=x (type=1), rhs=y (type=1)"},
        {"undefined += number", [] { KZRValue u; u += Num(2.5); },
         "invalid type for += lhs=undefined (type=5), rhs=2.50 (type=0)"},
        {"array * 2", [] { KZRValue a, one = Num(1); SET_RValue(&a, &one, 0); KZRValue r = a * 2; },
         "invalid type for *= lhs={ { 1 },  } (type=2), rhs=2 (type=0)"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case makes the count of 1 below mean this case alone.
        KZErrorCapture errors;
        c.run();
        EXPECT_STREQ(errors.Text(), c.text) << c.label;
        EXPECT_EQ(errors.Count(), 1) << c.label;
    }
}

TEST(KZRValueOps, ErrorsLeaveTheValueAlone)
{
    KZErrorCapture errors;
    KZRValue s = Str("x");
    s += 1;
    EXPECT_STREQ(RV_Text(&s), "x");
    // Undefined += a number value is an error in the table above, but += a plain int or text on it
    // is silent, so the count stays at 1.
    KZRValue u;
    u += 1; // other kinds: unchanged, no error
    u += "text";
    EXPECT_EQ(u.kind, (uint32_t)KIND_UNDEFINED);
    EXPECT_EQ(errors.Count(), 1);
}

TEST(KZRValueOps, EqualsAnInteger)
{
    EXPECT_TRUE(Int64(5) == 5);
    // Equality allows a tiny difference: 1e-11 passes, while 0.001 in the next line does not.
    EXPECT_TRUE(Num(5.0 + 1e-11) == 5);
    EXPECT_FALSE(Num(5.001) == 5);
    EXPECT_TRUE(Bool(1) == 1);
    // Text is not read as a number, so "5" differs from 5.
    EXPECT_FALSE(Str("5") == 5);
    EXPECT_FALSE(Num(NAN) == 0);
    KZRValue marked = Num(5);
    marked.kind |= 0x80000000u; // the whole kind word must be a number kind
    EXPECT_FALSE(marked == 5);
}

TEST(KZRValueCopy, AssignmentAndMoveKeepCountsAndOwnership)
{
    KZRValue a, one = Num(1);
    SET_RValue(&a, &one, 0);
    ASSERT_EQ(a.pRefArray->m_pOwner, &a);
    // An array records the address of its owner, so a move must point it at the new value;
    // otherwise it would still name the emptied one.
    KZRValue moved(std::move(a));
    EXPECT_EQ(moved.pRefArray->m_pOwner, &moved);
    EXPECT_EQ(a.kind, (uint32_t)KIND_UNDEFINED);

    KZRValue s = Str("s");
    KZRValue t;
    t = s;
    // Assigning a value to itself must not release the string first. The count of 2 stands for s
    // and t.
    t = t;
    EXPECT_EQ(s.pRefString->m_refCount, 2);
    t = "other";
    EXPECT_EQ(s.pRefString->m_refCount, 1);
    // Assigning an element of the value's own array to it keeps the element alive.
    KZRValue inner, outer;
    SET_RValue(&inner, &s, 0);
    SET_RValue(&outer, &inner, 0);
    // From here the inner array lives only as an element of outer.
    FREE_RValue(&inner);
    // The source lies inside the array that this assignment releases, so the element must be taken
    // over first. What was { { s } } with one more level becomes its own first row.
    outer = *(KZRValue*)ARRAY_RVAL_RValue(&outer, 0);
    EXPECT_EQ(TextOf(outer), "{ { s },  }");
}

TEST(KZStrBuilder, GrowsByHalf)
{
    KZStrBuilder b;
    b << "0123456789";
    EXPECT_EQ(b.m_capacity, 16); // need 11, 11 * 3 / 2
    EXPECT_EQ(b.m_length, 10);
    b << "0123456789";
    EXPECT_EQ(b.m_capacity, 24); // 16 * 3 / 2 covers 21
    b << "0123456789012345678901234567890123456789";
    EXPECT_EQ(b.m_capacity, 91); // 24 * 3 / 2 is below 41 + 20: 61 * 3 / 2
    EXPECT_EQ(b.m_length, 60);
    // A null text appends nothing and is no error.
    b << (const char*)nullptr;
    EXPECT_EQ(b.m_length, 60);
}

TEST(KZStrBuilder, RoomForNothingInAnEmptyBuilderIsAPlace)
{
    KZStrBuilder b;
    // Asking for no room still has to allocate, because the caller gets the address of the
    // terminator and not null.
    char* at = b.ensureSpace(0);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at, b.m_pText);
    EXPECT_EQ(*at, 0);
    b << "ab";
    EXPECT_STREQ(b.m_pText, "ab");
}

TEST(KZStrBuilder, AppendsTextsIntegersAndValues)
{
    KZStrBuilder b;
    // Numbers with a fraction print two decimals, undefined prints as a word, and the KIND_VEC3
    // value adds nothing.
    b << "x=" << -42 << " y=" << Num(1.5) << " " << Str("s") << " " << KZRValue() << " " << OfKind(KIND_VEC3) << "|";
    EXPECT_STREQ(b.m_pText, "x=-42 y=1.50 s undefined |");
    KZStrBuilder min;
    // The smallest int32 has no positive counterpart, so turning the sign before writing the
    // digits would overflow.
    min << INT32_MIN;
    EXPECT_STREQ(min.m_pText, "-2147483648");
}

} // namespace

namespace {

// Bits of a value: payload, flags and the whole kind word.
void ExpectSameBits(const KZRValue& got, const KZRValue& want, const std::string& what)
{
    // Comparing the payload as an integer lets a NaN equal itself, which comparing doubles would
    // not.
    EXPECT_EQ(got.v64, want.v64) << what;
    EXPECT_EQ(got.flags, want.flags) << what;
    EXPECT_EQ(got.kind, want.kind) << what;
}

} // namespace

// a + b, a - b and a * b are a copy of a with the compound operator applied, for numbers (their
// flags and high kind bits kept, NaN and infinities included) and for the other number kinds.
TEST(KZRValueOps, TwoOperandOperatorsAreTheCompoundOnACopy)
{
    // Takes the value by copy and sets bits that arithmetic must carry over from the left operand.
    auto flagged = [](KZRValue v, int32_t flags, uint32_t highKind = 0) {
        v.flags = flags;
        v.kind |= highKind;
        return v;
    };
    const KZRValue lefts[] = {Num(2.5),      flagged(Num(-7.25), 7), flagged(Num(3), 0, 0x1000000u), Num(NAN),
                              Num(INFINITY), Int32(9),               Int64(-5),                      Bool(1)};
    const KZRValue rights[] = {Num(4), Num(-0.5), flagged(Num(1.5), 3), Num(NAN), Int32(2), Bool(1)};
    for (const KZRValue& a : lefts) {
        const std::string left = std::to_string(a.val) + " kind " + std::to_string(a.kind);
        for (const KZRValue& b : rights) {
            const std::string what = left + " with " + std::to_string(b.val) + " kind " + std::to_string(b.kind);
            // Three separate copies, since each compound operator changes its left side.
            KZRValue sum(a), difference(a), product(a);
            sum += b;
            difference -= b;
            product *= b;
            ExpectSameBits(a + b, sum, "+ " + what);
            ExpectSameBits(a - b, difference, "- " + what);
            ExpectSameBits(a * b, product, "* " + what);
        }
        for (int i : {0, 3, -2}) {
            KZRValue sum(a), difference(a), product(a);
            sum += i;
            // The int is passed as a number value here, so a - i must give the same bits as
            // subtracting the double.
            difference -= KZRValue((double)i);
            product *= KZRValue((double)i);
            ExpectSameBits(a + i, sum, "+ int " + left);
            ExpectSameBits(a - i, difference, "- int " + left);
            ExpectSameBits(a * i, product, "* int " + left);
        }
        KZRValue scaled(a);
        // For the integer kinds 0.75 truncates to 0, so Int32(9) gives 0 both ways.
        scaled *= KZRValue(0.75);
        ExpectSameBits(a * 0.75, scaled, "* double " + left);
    }
}
