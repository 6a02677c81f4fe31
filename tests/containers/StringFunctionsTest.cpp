/*
 * Drives the string built-ins by name through Call, which the MathFamily fixture provides, and
 * compares results as text, as doubles or by kind. Plain cases sit in two tables, one for text and
 * one for numbers. The later tests cover what a table row can't show: the count of a shared array,
 * error texts, size limits and characters cut short. A KZErrorCapture has to exist before the call
 * whose errors it gathers. One call runs in a child process under an alarm, since its failure
 * would be an endless loop.
 */
#include "containers/MathCall.h"
#include "containers/functions/StringFunctions.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/ValueArray.h"
#include "support/ChildProcess.h"
#include "support/WaitUntil.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using StringFunctions = MathFamily;

// One row of the text table. args needs at least one value, because the failure message prints
// args[0].
struct STextCase {
    const char* function;
    std::vector<KZRValue> args;
    const char* expected;
};

// U+1F600 (four bytes), U+00E9 (two bytes), U+20AC (three bytes).
const char* const GRIN = "\xF0\x9F\x98\x80";

// Positions count characters from 1, not bytes. Below 1, string_char_at takes the first character
// and string_insert puts the text in front; past the end they give "" and append.
TEST_F(StringFunctions, TextResults)
{
    // string_format pads to width plus decimals: 5 and 2 give 7 characters, and -9 and 2 give -7,
    // which means 7 characters aligned left. string_replace_all goes left to right without
    // overlap, so "aaa" turns its first two letters into "b" and keeps the last. ansi_char keeps
    // the low byte: 0x141 becomes 0x41, "A". The literal before "b" is split because b is a hex
    // digit and would join the escape.
    const STextCase cases[] = {
        {"string", {Num(1e15)}, "1000000000000000"},
        {"string", {Num(-0.5)}, "-0.50"},
        {"string", {Num(-0.0)}, "0"},
        {"string", {Num(1.0)}, "1"},
        {"string_copy", {Str("hello"), Num(0), Num(2)}, "he"},
        {"string_copy", {Str("hello"), Num(10), Num(2)}, ""},
        {"string_copy", {Str("hello"), Num(2), Num(-3)}, ""},
        {"string_char_at", {Str("h\xC3\xA9llo"), Num(2)}, "\xC3\xA9"},
        {"string_char_at", {Str("abc"), Num(-5)}, "a"},
        {"string_char_at", {Str("abc"), Num(4)}, ""},
        {"string_delete", {Str("abcdef"), Num(3), Num(2)}, "abef"},
        {"string_delete", {Str("abcdef"), Num(3), Num(10)}, "ab"},
        {"string_delete", {Str("abcdef"), Num(3), Num(0)}, "abcdef"},
        {"string_delete", {Str("abcdef"), Num(7), Num(1)}, "abcdef"},
        {"string_delete", {Str("a\xE2\x82\xAC" "b"), Num(2), Num(1)}, "ab"},
        {"string_insert", {Str("X"), Str("abc"), Num(0)}, "Xabc"},
        {"string_insert", {Str("X"), Str("abc"), Num(2)}, "aXbc"},
        {"string_insert", {Str("X"), Str("abc"), Num(9)}, "abcX"},
        {"string_replace", {Str("aXbXc"), Str("X"), Str("--")}, "a--bXc"},
        {"string_replace_all", {Str("aaa"), Str("aa"), Str("b")}, "ba"},
        {"string_replace_all", {Str("aXbXc"), Str("X"), Str("")}, "abc"},
        {"string_replace_all", {Str("abc"), Str(""), Str("z")}, "abc"},
        {"string_repeat", {Str("ab"), Num(3)}, "ababab"},
        {"string_repeat", {Str("ab"), Num(-1)}, ""},
        {"string_letters", {Str("a1-B2\xC3\xA9z")}, "aBz"},
        {"string_digits", {Str("a1-B2\xC3\xA9z")}, "12"},
        {"string_lettersdigits", {Str("a1-B2\xC3\xA9z")}, "a1B2z"},
        {"string_hash_to_newline", {Str("a#b")}, "a\r\nb"},
        {"string_hash_to_newline", {Str("a\\#b")}, "a\\#b"},
        {"string_hash_to_newline", {Num(1.5)}, "1.50"},
        {"string_upper", {Str("abc \xC3\xA9")}, "ABC \xC3\x89"},
        {"string_lower", {Str("ABC \xC3\x89")}, "abc \xC3\xA9"},
        {"string_format", {Num(3.14159), Num(5), Num(2)}, "   3.14"},
        {"string_format", {Num(3.14159), Num(-9), Num(2)}, "3.14   "},
        {"string_format", {Str("text"), Num(5), Num(2)}, "text"},
        {"chr", {Num(65)}, "A"},
        {"chr", {Num(193)}, "\xC3\x81"},
        {"chr", {Num(8364)}, "\xE2\x82\xAC"},
        {"chr", {Num(0)}, ""},
        {"chr", {Num(-1)}, "\x7F"}, // below 128: masked with 0x7F
        {"ansi_char", {Num(0x141)}, "A"},
        {"typeof", {Num(1)}, "number"},
    };
    // The comparison is byte for byte, so a wrong encoding fails even where the text would look
    // alike.
    for (const STextCase& c : cases) {
        KZRValue r = Call(c.function, c.args);
        EXPECT_EQ(TextResult(r), c.expected) << c.function << " " << TextOf(c.args[0]);
    }
    // A number with more digits than any fixed buffer would take.
    std::string big = TextResult(Call("string", {Num(1e300)}));
    // 1e300 has 301 digits before the point; the other three characters fit the point and two
    // decimals seen in "-0.50". Only the leading digits are compared, since the nearest double is
    // not exactly 1e300.
    EXPECT_EQ(big.size(), 304u);
    EXPECT_EQ(big.substr(0, 2), "10");
}

// Same shape as STextCase, but expected is compared with ==, so it must be a value a double holds
// exactly.
struct SNumberCase {
    const char* function;
    std::vector<KZRValue> args;
    double expected;
};

// string_pos gives 0 for "not found", which works because real positions start at 1.
// string_byte_at clamps its index at both ends, while string_ord_at gives -1 past the end.
TEST_F(StringFunctions, NumberResults)
{
    // string_count counts overlapping matches: "aa" starts at 1, 2 and 3 in "aaaa", giving 3,
    // unlike string_replace_all. Bytes are read as signed, so 0xC3 is 195 - 256 = -61. "c" is at 3
    // in its row because the two-byte character before it counts once.
    const SNumberCase cases[] = {
        {"string_length", {Str("")}, 0},
        {"string_length", {Str("\xE2\x82\xAC")}, 1},
        {"string_byte_length", {Str("\xE2\x82\xAC")}, 3},
        {"string_pos", {Str(""), Str("abc")}, 0},
        {"string_pos", {Str("b"), Str("abc")}, 2},
        {"string_pos", {Str("c"), Str("\xC3\xA9" "bc")}, 3},
        {"string_pos", {Str("x"), Str("abc")}, 0},
        {"string_count", {Str("aa"), Str("aaaa")}, 3},
        {"string_count", {Str(""), Str("abc")}, 3},
        {"string_count", {Str("a"), Str("")}, 0},
        {"string_byte_at", {Str("\xC3\xA9"), Num(1)}, -61},
        {"string_byte_at", {Str("abc"), Num(99)}, 'c'},
        {"string_byte_at", {Str("abc"), Num(-4)}, 'a'},
        {"string_byte_at", {Str(""), Num(1)}, 0},
        {"string_ord_at", {Str(""), Num(1)}, -1},
        {"string_ord_at", {Str("a\xE2\x82\xAC"), Num(2)}, 8364},
        {"string_ord_at", {Str("abc"), Num(0)}, 'a'},
        {"string_ord_at", {Str("abc"), Num(4)}, -1},
        {"ord", {Str("")}, 0},
        {"ord", {Str("\xE2\x82\xAC!")}, 8364},
        {"real", {Str("2.5")}, 2.5},
    };
    for (const SNumberCase& c : cases) {
        KZRValue r = Call(c.function, c.args);
        // The kind is checked as well, because val is read directly here without any conversion.
        EXPECT_EQ(r.kind, (uint32_t)KIND_NUMBER) << c.function;
        EXPECT_EQ(r.val, c.expected) << c.function << " " << TextOf(c.args[0]);
    }
}

// Characters of four bytes count as one character and keep their bytes.
TEST_F(StringFunctions, FourByteCharacters)
{
    // One byte, four bytes and one byte: 3 characters in 6 bytes. "b" is therefore character 3,
    // though it is byte 6.
    std::string text = std::string("a") + GRIN + "b";
    EXPECT_EQ(Real(Call("string_length", {Str(text.c_str())})), 3);
    EXPECT_EQ(Real(Call("string_byte_length", {Str(text.c_str())})), 6);
    EXPECT_EQ(Real(Call("ord", {Str(GRIN)})), 0x1F600);
    EXPECT_EQ(Real(Call("string_ord_at", {Str(text.c_str()), Num(2)})), 0x1F600);
    EXPECT_EQ(TextResult(Call("string_char_at", {Str(text.c_str()), Num(2)})), GRIN);
    EXPECT_EQ(TextResult(Call("string_char_at", {Str(text.c_str()), Num(3)})), "b");
    EXPECT_EQ(TextResult(Call("chr", {Num(0x1F600)})), GRIN);
    EXPECT_EQ(TextResult(Call("string_upper", {Str(text.c_str())})), std::string("A") + GRIN + "B");
    EXPECT_EQ(TextResult(Call("string_delete", {Str(text.c_str()), Num(2), Num(1)})), "ab");
    EXPECT_EQ(Real(Call("string_pos", {Str("b"), Str(text.c_str())})), 3);
    // U+10400 and U+10428 are a case pair beyond 16 bits.
    EXPECT_EQ(TextResult(Call("string_lower", {Str("\xF0\x90\x90\x80")})), "\xF0\x90\x90\xA8");
    // Beyond the last code point: the replacement character.
    EXPECT_EQ(TextResult(Call("chr", {Num(0x110000)})), "\xEF\xBF\xBD");
}

// int64 truncates toward zero, so -3.7 gives -3 and not -4. ptr reads its text as hexadecimal
// without a prefix. Ten thousand million doesn't fit in 32 bits, so its text shows that string
// keeps the full int64.
TEST_F(StringFunctions, ConversionsKeepTheirKinds)
{
    KZRValue i = Call("int64", {Num(-3.7)});
    EXPECT_EQ(i.kind, (uint32_t)KIND_INT64);
    EXPECT_EQ(i.v64, -3);
    KZRValue p = Call("ptr", {Str("1F")});
    EXPECT_EQ(p.kind, (uint32_t)KIND_PTR);
    EXPECT_EQ((intptr_t)p.ptr, 0x1F);
    KZRValue s = Call("string", {Int64(10000000000LL)});
    EXPECT_EQ(TextResult(s), "10000000000");
}

// An array converts as its first cell, read where it lies: the argument compiled code passes is
// an uncounted copy, so a conversion that copied the shared array for it would take away a
// count of the holders' (and the array would later be freed twice). string_format's number
// arguments take no array at all.
TEST_F(StringFunctions, ConvertingASharedArrayChangesNeitherItsCountNorItsCells)
{
    // The function name and argument number are left out, so one text serves all three argument
    // positions.
    const char* const REFUSED = "incorrect type (array) expecting a Number";
    const struct {
        const char* function;
        int argument; // which argument is the array
        bool empty;   // the array has no cells
        const char* expected;
        const char* error; // in the script error ("" none)
    } cases[] = {
        {"real", 0, false, "7.50", ""},
        {"int64", 0, false, "7", ""},
        {"real", 0, true, "0", ""},
        {"int64", 0, true, "0", ""},
        {"string_format", 0, false, "", REFUSED},
        {"string_format", 1, false, "", REFUSED},
        {"string_format", 2, true, "", REFUSED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " argument " + std::to_string(c.argument) + (c.empty ? " empty" : ""));
        KZRValue held, first = Num(7.5), second = Num(3);
        if (c.empty) {
            // Storing a cell through SET_RValue would leave the array with a row, so the empty one
            // is built by hand.
            RV_Clear(&held);
            held.kind = KIND_ARRAY;
            held.pRefArray = ARRAY_RefAlloc(&held);
        } else {
            SET_RValue(&held, &first, 0);
            SET_RValue(&held, &second, 1);
        }
        // Copying a KZRValue adds a holder, hence the count of 2 asserted below.
        KZRValue other = held; // the second holder
        RefDynamicArrayOfRValue* array = held.pRefArray;
        ASSERT_EQ(array->m_refCount, 2);
        // These are valid string_format arguments. The array replaces just one of them, so a
        // refusal can only be about that one.
        KZRValue args[3] = {Num(2), Num(4), Num(1)};
        args[c.argument] = held;
        // The bridge takes pointers, so building this list adds no holder to the count.
        KZRValue* list[3] = {&args[0], &args[1], &args[2]};
        const int argc = std::string(c.function) == "string_format" ? 3 : 1;
        KZRValue result;
        {
            // A fresh capture for each row, so an empty text means that this very call reported
            // nothing.
            KZErrorCapture errors;
            KZQSL_CallLegacyFunction(nullptr, nullptr, result, argc, IndexOf(c.function), list);
            // An empty error string marks a row that must succeed; the result is compared only for
            // those rows.
            if (*c.error) {
                EXPECT_NE(std::string(errors.Text()).find(c.error), std::string::npos) << errors.Text();
            } else {
                EXPECT_STREQ(errors.Text(), "");
                EXPECT_EQ(TextOf(result), c.expected);
            }
        }
        // The pointers show that no holder was moved to a copy of the array; the count then shows
        // that the call neither kept nor released a reference.
        EXPECT_EQ(held.pRefArray, array);
        EXPECT_EQ(other.pRefArray, array);
        EXPECT_EQ(args[c.argument].pRefArray, array);
        EXPECT_EQ(array->m_refCount, 3) << "the two holders and the argument";
        EXPECT_EQ(array->m_rowCount, c.empty ? 0 : 1) << "no cell was made";
        if (!c.empty) {
            // An assertion rather than an expectation, because the next lines index both cells.
            ASSERT_EQ(array->m_pRows[0].length, 2);
            EXPECT_EQ(Real(array->m_pRows[0].items[0]), 7.5);
            EXPECT_EQ(Real(array->m_pRows[0].items[1]), 3.0);
        }
    }
}

// Widths and counts far beyond a fixed buffer are held whole; those beyond what a string can
// hold fail with a clear error and an empty result.
TEST_F(StringFunctions, LargeResults)
{
    // 998 + 2 gives a field of 1000 characters, and "1.00" fills the last four, from offset 996.
    std::string wide = TextResult(Call("string_format", {Num(1), Num(998), Num(2)}));
    EXPECT_EQ(wide.size(), 1000u);
    EXPECT_EQ(wide.substr(996), "1.00");
    // The width is a minimum: "0." and 400 decimals make 402 characters, more than the field of
    // 400.
    std::string precise = TextResult(Call("string_format", {Num(0.5), Num(0), Num(400)}));
    EXPECT_EQ(precise.size(), 402u);

    KZErrorCapture capture;
    // Two bytes repeated 2000000000 times would be 4000000000 bytes, more than a signed 32-bit
    // length can count.
    KZRValue r = Call("string_repeat", {Str("ab"), Num(2000000000)});
    EXPECT_EQ(TextResult(r), "");
    EXPECT_EQ(capture.Count(), 1);
    EXPECT_NE(strstr(capture.Text(), "string_repeat : result string too long"), nullptr);

    // Drops the string_repeat message, so the next check sees only what string_format reports.
    capture.Clear();
    // Width and decimals add up to 4294967294, which would overflow a 32-bit int. The decimals
    // alone also exceed the limit of 1074, but the message expected here is the one about length.
    r = Call("string_format", {Num(1), Num(2147483647), Num(2147483647)});
    EXPECT_EQ(TextResult(r), "");
    EXPECT_NE(strstr(capture.Text(), "string_format : result string too long"), nullptr);
}

// No double carries more than 1074 decimals: asking for more (or as many below 0, which widen
// the field) is reported and gives the empty string at once instead of gigabytes of zeros.
TEST_F(StringFunctions, FormatDecimalsPastWhatANumberCarriesAreRefused)
{
    // The last accepted value: "0." and 1074 decimals make 1076 characters.
    EXPECT_EQ(TextResult(Call("string_format", {Num(0.5), Num(0), Num(1074)})).size(), 1076u);
    // 1075 and -1075 are the first values refused on each side; the larger ones show that the size
    // of the request makes no difference.
    for (double decimals : {1075.0, 1e9, -1075.0, -1e9}) {
        KZErrorCapture capture;
        EXPECT_EQ(TextResult(Call("string_format", {Num(1), Num(5), Num(decimals)})), "") << decimals;
        EXPECT_EQ(capture.Count(), 1) << decimals;
        EXPECT_NE(strstr(capture.Text(), "decimals are more than a number carries (1074)"), nullptr) << decimals;
    }
}

TEST_F(StringFunctions, SetByteAt)
{
    // Only the low byte is stored: 0x158 becomes 0x58, "X". The position counts from 1.
    EXPECT_EQ(TextResult(Call("string_set_byte_at", {Str("abc"), Num(2), Num(0x158)})), "aXc");
    KZErrorCapture capture;
    // With three bytes the valid positions are 1 to 3. Both 4 and 0 return the text unchanged and
    // report one error each, which makes the count of 2.
    EXPECT_EQ(TextResult(Call("string_set_byte_at", {Str("abc"), Num(4), Num(65)})), "abc");
    EXPECT_EQ(TextResult(Call("string_set_byte_at", {Str("abc"), Num(0), Num(65)})), "abc");
    EXPECT_EQ(capture.Count(), 2);
    EXPECT_NE(strstr(capture.Text(), "string_set_byte_at : index beyond end of string"), nullptr);
    // Only the function's own message: the game goes on.
    EXPECT_EQ(strstr(capture.Text(), "FATAL"), nullptr);
}

// Text cut short inside a character ends there, and nothing reads past it.
TEST_F(StringFunctions, CutShortCharacters)
{
    // 0xE2 opens a three-byte character, but the terminator stands where its third byte should be.
    // A reader that went by the lead byte alone would step over the end of the text.
    const char* cut = "ab\xE2\x82";
    EXPECT_EQ(Real(Call("string_length", {Str(cut)})), 2);
    EXPECT_EQ(Real(Call("string_ord_at", {Str(cut), Num(3)})), -1);
    EXPECT_EQ(TextResult(Call("string_char_at", {Str(cut), Num(3)})), "");
    EXPECT_EQ(TextResult(Call("string_copy", {Str(cut), Num(1), Num(9)})), "ab");
    // Changing case keeps the two stray bytes, while string_copy above drops them.
    EXPECT_EQ(TextResult(Call("string_upper", {Str(cut)})), "AB\xE2\x82");
}

// An old text that is only a character cut short holds no characters: like an empty one, it
// replaces nothing (and never matches without moving on, which would never end).
TEST_F(StringFunctions, OldTextCutShortReplacesNothing)
{
    EXPECT_EQ(TextResult(Call("string_replace", {Str("abc"), Str("\xF0"), Str("x")})), "abc");
    // The call runs in a child so that a loop without end stops only that process, and its result
    // comes back through standard output.
    ChildResult child = RunInChild([] {
        // SIGALRM ends a process by default, so a hang turns into a failed child after the bound
        // instead of a stuck test run.
        alarm((unsigned)kWaitBound.count());
        std::string out = TextResult(Call("string_replace_all", {Str("abc"), Str("\xE2\x82"), Str("x")}));
        printf("%s", out.c_str());
    });
    EXPECT_EQ(child.exitCode, 0);
    EXPECT_EQ(child.out, "abc");
}

TEST_F(StringFunctions, WrongKindsAreReported)
{
    KZErrorCapture capture;
    // Message arguments count from 1, and the refused call still returns the number 0.
    KZRValue r = Call("string_length", {Num(3)});
    EXPECT_EQ(r.val, 0);
    EXPECT_STREQ(capture.Text(), "string_length argument 1 incorrect type (number) expecting a String (KZGS)");
}

TEST_F(StringFunctions, DirectEntryPoints)
{
    KZRValue v(2.5);
    // The caller owns the returned text and must give it back through MemoryManager::Free.
    char* text = KZQSL_string(v);
    EXPECT_STREQ(text, "2.50");
    MemoryManager::Free(text);
    EXPECT_EQ(KZQSL_ord(nullptr), 0);
    // ord decodes the whole character, giving 0xE9, while StringByteAt below reads its second
    // byte, 0xA9, as signed: 169 - 256 = -87.
    EXPECT_EQ(KZQSL_ord("\xC3\xA9"), 0xE9);
    EXPECT_EQ(KZQSL_StringByteAt("\xC3\xA9", 2), -87);
}

} // namespace
