/*
 * Checks the core value functions from outside: values come from small factories or are set up by
 * hand, go through text, conversion, copy or release calls, and are compared with exact results.
 * Tables of cases run in one loop, so that a failure can name its row. Error tests keep a
 * KZErrorCapture alive around the calls and read the last message from it. Release tests either
 * compare MemoryManager::m_InUse with a figure taken beforehand or count destructor calls, so
 * values must leave scope, or be freed, before the final check.
 */
#include "containers/DsList.h"
#include "core/Errors.h"
#include "core/RValue.h"
#include "core/ValueArray.h"
#include "support/Values.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// A row keeps a function that makes its value, not the value itself, so each value exists only
// while its own row runs. The lambdas capture nothing and therefore convert to this plain pointer.
struct TextCase {
    const char* label;
    KZRValue (*make)();
    const char* text;
};

TEST(RValueText, FormsByKind)
{
    // A whole number that fits int64 prints without decimals, others with two. 2^63 is one more
    // than INT64_MAX and falls into the decimal form, while -2^63 equals INT64_MIN and still fits.
    // In the last row the kind word has its top bit set, yet the text is that of the int32 3, so
    // the bits above the kind must not take part in choosing the form.
    const TextCase cases[] = {
        {"whole number", [] { return Num(2.0); }, "2"},
        {"two decimals", [] { return Num(1.5); }, "1.50"},
        {"negative fraction", [] { return Num(-0.25); }, "-0.25"},
        {"more decimals are rounded", [] { return Num(2.256); }, "2.26"},
        {"negative zero", [] { return Num(-0.0); }, "0"},
        {"beyond int64", [] { return Num(1e20); }, "100000000000000000000.00"},
        {"2^63 is not an int64", [] { return Num(9223372036854775808.0); }, "9223372036854775808.00"},
        {"-2^63 is", [] { return Num(-9223372036854775808.0); }, "-9223372036854775808"},
        {"int64", [] { return Int64(-5); }, "-5"},
        {"int32", [] { return Int32(-7); }, "-7"},
        {"bool true", [] { return Bool(1.0); }, "1"},
        {"bool false", [] { return Bool(0.0); }, "0"},
        {"bool NaN", [] { return Bool(NAN); }, "0"},
        {"string", [] { return Str("ab"); }, "ab"},
        {"string of no text", [] { return Str(nullptr); }, ""},
        {"undefined", [] { return KZRValue(); }, "undefined"},
        {"null object", [] { return OfKind(KIND_OBJECT); }, "null"},
        {"vec3", [] { return OfKind(KIND_VEC3); }, ""},
        {"null kind", [] { return OfKind(KIND_NULL); }, ""},
        {"kind word with high bits", [] { KZRValue v = Int32(3); v.kind |= 0x80000000u; return v; }, "3"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(TextOf(c.make()), c.text) << c.label;
}

TEST(RValueText, ArraysPrintRowByRow)
{
    KZRValue a, one = Num(1), two = Num(2);
    EXPECT_EQ(TextOf(a), "undefined");
    // Writing an element turns the undefined value into an array.
    SET_RValue(&a, &one, 0);
    SET_RValue(&a, &two, 1);
    // Each row ends in a comma and a space, the last one too, which is why two spaces stand before
    // the closing brace.
    EXPECT_EQ(TextOf(a), "{ { 1,2 },  }");

    // An index packs row and column as row * 32000 + column, so 32000 is column 0 of row 1.
    SET_RValue(&a, &two, 32000); // row 1
    EXPECT_EQ(TextOf(a), "{ { 1,2 }, { 2 },  }");

    // SET_RValue would create a cell, so an array without rows has to be put together by hand.
    KZRValue empty;
    RV_Clear(&empty);
    empty.kind = KIND_ARRAY;
    empty.pRefArray = ARRAY_RefAlloc(&empty);
    EXPECT_EQ(TextOf(empty), "{  }");
}

TEST(RValueText, ArrayHoldingItselfStops)
{
    KZRValue a, one = Num(1);
    SET_RValue(&a, &one, 0);
    // Only cell 0 exists so far; asking for cell 1 makes the array grow. The pointer is into the
    // array's own storage, so nothing may resize the array before the copy below.
    RValue* cell = ARRAY_LVAL_RValue(&a, 1);
    COPY_RValue(cell, &a); // the array's second cell is the array
    // The array is already being printed when its second cell is reached, so it comes out there as
    // one without rows instead of recursing for ever.
    EXPECT_EQ(TextOf(a), "{ { 1,{  } },  }");
    // Break the cycle so the array can be released.
    FREE_RValue(ARRAY_LVAL_RValue(&a, 1));
}

TEST(RValueText, SharedArrayPrintsAgainAsLaterSibling)
{
    KZRValue inner, outer, one = Num(1);
    SET_RValue(&inner, &one, 0);
    SET_RValue(&outer, &inner, 0);
    SET_RValue(&outer, &inner, 1);
    // The guard against cycles must be lifted once an array has been printed. Were it a list of
    // arrays seen so far, the second cell would print as "{  }".
    EXPECT_EQ(TextOf(outer), "{ { { { 1 },  },{ { 1 },  } },  }");
}

TEST(RValueText, BufferGrowsToTwiceOrWhatIsNeeded)
{
    KZRValue s = Str("0123456789");
    int capacity = 4;
    // STRING_RValue replaces a buffer that is too small, so the buffer has to come from the
    // MemoryManager, and buffer, cursor and capacity are passed by address. Only the final buffer
    // is freed here.
    char* buffer = (char*)MemoryManager::Alloc(capacity, __FILE__, __LINE__, false);
    char* cursor = buffer;
    STRING_RValue(&cursor, &buffer, &capacity, &s);
    EXPECT_EQ(capacity, 12); // max(2 * 4, 0 + 10 + 2)
    STRING_RValue(&cursor, &buffer, &capacity, &s);
    EXPECT_EQ(capacity, 24); // max(2 * 12, 10 + 10 + 2)
    // The cursor stands on the terminator, not behind it, so the next text overwrites the
    // terminator and joins on without a gap.
    EXPECT_EQ(cursor - buffer, 20);
    EXPECT_STREQ(buffer, "01234567890123456789");
    MemoryManager::Free(buffer);
}

TEST(RValueText, UnsetIsAnError)
{
    KZErrorCapture errors;
    EXPECT_EQ(TextOf(OfKind(KIND_UNSET)), "");
    EXPECT_STREQ(errors.Text(), "STRING argument is unset");
}

TEST(RValueKind, Names)
{
    // The position in this list is the kind number, so the order must follow the numbering of the
    // kinds. The same numbers appear in the "incorrect type" messages, such as 6 for object and 12
    // for null.
    const char* names[] = {"number", "string", "array", "ptr", "vec3", "undefined", "object", "int32",
                           "vec4", "vec44", "int64", "accessor", "null", "bool", "iterator"};
    for (uint32_t k = 0; k < 15; ++k)
        EXPECT_STREQ(KindName(k), names[k]);
    // 15 is the first number after the last named kind.
    EXPECT_STREQ(KindName(15u), "unknown");
    EXPECT_STREQ(KindName(KIND_UNSET), "unknown");
    KZRValue unset = OfKind(KIND_UNSET);
    EXPECT_STREQ(KindName(&unset), "unknown");
}

TEST(RValueConvert, Strings)
{
    // Parsing stops at the first character that does not fit. An int32 is read as decimal, so
    // "0x10" ends after its 0, while a pointer is read as hexadecimal and "ff" gives 255.
    EXPECT_DOUBLE_EQ(Real(Str("3.5abc")), 3.5);
    EXPECT_EQ(I32(Str("0x10")), 0);
    EXPECT_EQ(Ptr(Str("ff")), 255);
    EXPECT_EQ(I64(Str("-9000000000")), -9000000000LL);
    // A 32-bit long saturates.
    EXPECT_EQ(I32(Str("99999999999")), INT32_MAX);
    EXPECT_TRUE(Truth(Str("2")));
    EXPECT_FALSE(Truth(Str("-2")));
    // This value has a string kind and a holder but a null text pointer, so each conversion must
    // test the pointer before it parses or hashes.
    KZRValue none = Str(nullptr);
    EXPECT_EQ(Real(none), 0.0);
    EXPECT_EQ(I32(none), 0);
    EXPECT_FALSE(Truth(none));
    EXPECT_EQ(HashOf(none), 0);
    // The hash is signed and this one has its top bit set, hence the cast before comparing.
    EXPECT_EQ((uint32_t)HashOf(Str("abc")), 0xCADBBE3Du);
}

TEST(RValueConvert, NumbersTruncateWithoutOverflow)
{
    // Fractions are cut towards zero. In C++ a plain cast of NaN or of a double outside the target
    // range is undefined, so the conversion clamps to the int64 limits and turns NaN into 0 first;
    // an int32 is then the low word of that result.
    EXPECT_EQ(I32(Num(-2.7)), -2);
    EXPECT_EQ(I64(Num(1e19)), INT64_MAX);
    EXPECT_EQ(I64(Num(-1e19)), INT64_MIN);
    EXPECT_EQ(I64(Num(NAN)), 0);
    EXPECT_EQ(I32(Num(NAN)), 0);
    EXPECT_EQ(I32(Num(4294967295.0)), -1); // the low 32 bits of the int64
    EXPECT_EQ(I32(Num(1e20)), -1);          // of INT64_MAX
    EXPECT_EQ(HashOf(Num(1e30)), -1);
    EXPECT_EQ(Ptr(Num(-1.0)), -1);
    EXPECT_EQ(I64(Int32(-5)), -5);
    EXPECT_EQ(I32(Int64(0x100000005LL)), 5);
}

TEST(RValueConvert, TruthTruncatesFirst)
{
    // A number is true when its whole part is greater than zero: 0.5 becomes 0 and is false, and
    // -3 is false as well. Going through int32 would break 3e9, whose low 32 bits read as a
    // negative number.
    EXPECT_FALSE(Truth(Num(0.5)));
    EXPECT_TRUE(Truth(Num(1.5)));
    EXPECT_FALSE(Truth(Num(-3)));
    EXPECT_FALSE(Truth(Num(NAN)));
    EXPECT_TRUE(Truth(Num(3e9)));           // beyond int32, still true
    EXPECT_TRUE(Truth(Int64(0x100000000LL))); // the whole int64, not its low word
    EXPECT_FALSE(Truth(Int64(-1)));
    EXPECT_FALSE(Truth(KZRValue()));
    KZRValue p;
    // Any address other than null will do. The value does not own it, so nothing is deleted when p
    // goes.
    RV_SetPtr(&p, &p);
    EXPECT_TRUE(Truth(p));
}

// A conversion only reads: an empty array converts as 0 and stays empty.
TEST(RValueConvert, EmptyArrayConvertsAsZeroAndStaysEmpty)
{
    KZRValue a;
    a.kind = KIND_ARRAY;
    a.pRefArray = ARRAY_RefAlloc(&a);
    EXPECT_EQ(Real(a), 0.0);
    EXPECT_EQ(I32(a), 0);
    EXPECT_EQ(I64(a), 0);
    EXPECT_FALSE(Truth(a));
    EXPECT_EQ(a.pRefArray->m_rowCount, 0);
}

TEST(RValueConvert, BadKindsAreErrors)
{
    struct Case {
        uint32_t kind;
        const char* real;
        const char* i32;
        const char* i64;
        const char* ptr;
    } cases[] = {
        {KIND_UNSET, "REAL argument is unset", "I32 argument is unset", "I64 argument is unset", "PTR argument is unset"},
        {KIND_OBJECT, "REAL argument incorrect type 6", "I32 argument incorrect type 6", "I64 argument incorrect type 6",
         "PTR argument incorrect type 6"},
        {KIND_NULL, "REAL argument incorrect type 12", "I32 argument incorrect type 12",
         "I64 argument incorrect type 12", "PTR argument incorrect type 12"},
    };
    KZErrorCapture errors;
    // The order of calls matters, because each check reads the message left by the call just
    // before it.
    for (const Case& c : cases) {
        KZRValue v = OfKind(c.kind);
        EXPECT_EQ(Real(v), 0.0);
        EXPECT_STREQ(errors.Text(), c.real);
        EXPECT_EQ(I32(v), 0);
        EXPECT_STREQ(errors.Text(), c.i32);
        EXPECT_FALSE(Truth(v));
        // Truth brings no wording of its own: the captured text still reads as the I32 message.
        EXPECT_STREQ(errors.Text(), c.i32);
        EXPECT_EQ(I64(v), 0);
        EXPECT_STREQ(errors.Text(), c.i64);
        EXPECT_EQ(Ptr(v), 0);
        EXPECT_STREQ(errors.Text(), c.ptr);
    }
    KZRValue unset = OfKind(KIND_UNSET);
    HashOf(unset);
    EXPECT_STREQ(errors.Text(), "HASH argument is unset");
    EXPECT_TRUE(Code_Error_Occured);
}

TEST(RValueString, CopiesShareTheHolderUntilTheLastRelease)
{
    // A text above the bucket sizes, so that the manager's counters see it.
    const std::string text(300, 'h');
    int64_t before = MemoryManager::m_InUse;
    // Plain RValues have neither constructor nor destructor. KZCreateString releases what its
    // target held, so a must be cleared first; COPY_RValue overwrites b without looking at it.
    // Both need an explicit FREE_RValue.
    RValue a, b;
    RV_Clear(&a);
    KZCreateString(&a, text.c_str());
    // 300 characters and the terminator.
    EXPECT_EQ(MemoryManager::m_InUse, before + 301);
    COPY_RValue(&b, &a);
    EXPECT_EQ(a.pRefString, b.pRefString);
    EXPECT_EQ(b.pRefString->m_refCount, 2);
    EXPECT_EQ(b.pRefString->m_size, 300);

    FREE_RValue(&a);
    EXPECT_EQ(a.kind, (uint32_t)KIND_UNDEFINED);
    EXPECT_EQ(RV_Text(&b), text);
    EXPECT_EQ(b.pRefString->m_refCount, 1);
    EXPECT_EQ(MemoryManager::m_InUse, before + 301);

    FREE_RValue(&b);
    EXPECT_EQ(MemoryManager::m_InUse, before); // the text is gone with the last copy
}

TEST(RValueString, CreateReplacesAndMayReuseItsOwnText)
{
    KZRValue s = Str("abc");
    // The new text has to be copied before the old holder is released, otherwise the source would
    // be gone.
    KZCreateString(&s, RV_Text(&s) + 1); // text that lives in the string being released
    EXPECT_STREQ(RV_Text(&s), "bc");
    KZRValue none = Str(nullptr);
    EXPECT_EQ(RV_Text(&none), nullptr);
    EXPECT_EQ(none.pRefString->m_size, 0);
    EXPECT_EQ(Real(none), 0.0);
}

TEST(RValueString, Helpers)
{
    EXPECT_EQ(KZQSL_AddString(nullptr, nullptr), nullptr);
    const char* ab = "ab";
    char* copy = KZQSL_AddString(ab, nullptr);
    // With one null argument the result is still a fresh allocation, which the caller must free.
    EXPECT_NE(copy, ab);
    EXPECT_STREQ(copy, "ab");
    char* joined = KZQSL_AddString(copy, "cd");
    EXPECT_STREQ(joined, "abcd");
    // Joining left its first argument alone, so copy and joined are freed separately.
    KZFree(copy);
    KZFree(joined);
    EXPECT_EQ(KZstrnlen("abc", 2), 2u);
    EXPECT_EQ(KZstrnlen("abc", 10), 3u);
}

// The counter lives outside the object, so it can still be read after the object has been deleted.
struct Counted : COwnedObject {
    explicit Counted(int* c) : count(c) {}
    ~Counted() override { ++*count; }
    int* count;
};

TEST(RValueRelease, OwnedPointersAreDeletedOthersAreNot)
{
    int deleted = 0;
    // This object is on the stack, so FREE_RValue must leave it alone; ownership depends on the
    // flag in the value, not on the object's type.
    Counted kept(&deleted);
    RValue borrowed;
    RV_SetPtr(&borrowed, &kept);
    FREE_RValue(&borrowed);
    EXPECT_EQ(deleted, 0);

    RValue owned;
    RV_SetPtr(&owned, new Counted(&deleted));
    owned.flags = ERV_Owned;
    FREE_RValue(&owned);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(owned.kind, (uint32_t)KIND_UNDEFINED);
}

TEST(RValueRelease, CopiesOfAnOwnedPointerBorrowIt)
{
    // Each path makes copies of an owned pointer value and releases them and the original: the
    // object is deleted once, with the original. (A second delete aborts under the sanitizer.)
    const struct {
        const char* path;
        void (*copy)(KZRValue& owned);
    } cases[] = {
        {"counted copy", [](KZRValue& owned) {
             RValue copy;
             COPY_RValue(&copy, &owned);
             EXPECT_EQ(copy.flags & ERV_Owned, 0);
             FREE_RValue(&copy);
         }},
        {"assignment", [](KZRValue& owned) {
             // The target already holds a string, so the assignment also has something to release.
             KZRValue copy = Str("old");
             ASSIGN_RValue(&copy, &owned);
         }},
        {"value class", [](KZRValue& owned) {
             KZRValue constructed(owned);
             KZRValue assigned;
             assigned = owned;
         }},
        {"array element and its copy on write", [](KZRValue& owned) {
             // The owned value is copied twice here: once into the array, and again when writing
             // to the shared array duplicates its cells. Neither copy may carry ERV_Owned.
             KZRValue array;
             SET_RValue(&array, &owned, 0);
             KZRValue shared = array;
             KZRValue one = Num(1);
             SET_RValue(&shared, &one, 1); // the shared copy is copied before the write
         }},
        {"ds list", [](KZRValue& owned) {
             // Both list elements are released when the list goes out of scope, before the
             // original.
             CDS_List list;
             list.Add(&owned);
             list.Insert(0, &owned);
         }},
    };
    for (const auto& c : cases) {
        int deleted = 0;
        {
            // The inner scope ends the life of the original before the last check, which expects
            // exactly one deletion.
            KZRValue owned;
            RV_SetPtr(&owned, new Counted(&deleted));
            owned.flags = ERV_Owned;
            c.copy(owned);
            EXPECT_EQ(deleted, 0) << c.path << ": a copy deleted the object";
        }
        EXPECT_EQ(deleted, 1) << c.path;
    }
}

TEST(RValueRelease, NestedArraysAndStringsAreFreed)
{
    // Texts and rows above the bucket sizes, so that the manager's counters see them.
    const std::string text(300, 't');
    int64_t before = MemoryManager::m_InUse;
    {
        KZRValue outer, inner, s = Str(text.c_str());
        // Index 30 gives the inner row 31 cells; 32040 is row 1, column 40, and gives that outer
        // row 41. The limit checked below counts 31 cells for both, so it is a lower bound.
        SET_RValue(&inner, &s, 30);
        SET_RValue(&outer, &inner, 32040);
        SET_RValue(&outer, &s, 0);
        // These calls give up only the local references; the text and the inner array live on as
        // elements of outer.
        FREE_RValue(&s);
        FREE_RValue(&inner);
        EXPECT_GT(MemoryManager::m_InUse, before + 301 + 2 * 31 * (int64_t)sizeof(RValue));
    }
    EXPECT_EQ(MemoryManager::m_InUse, before);
}

} // namespace
