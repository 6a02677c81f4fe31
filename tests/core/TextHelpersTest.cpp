/*
 * Checks small text and number helpers against fixed expected results: integers to text in a
 * chosen radix, ASCII case changes, cutting a double to an int, substring search and trimming.
 * Tests with many inputs walk a table of cases, and no test depends on another. The trimming test
 * reuses one heap string, which Trim replaces through the address of its pointer.
 */
#include "core/MemoryManager.h"
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

TEST(TextHelpers, IntegerToTextInAnyRadix)
{
    // An empty text marks a radix outside 2 to 36, as with 0, 1 and 37. Only radix 10 shows
    // INT_MIN as 2147483648 with a sign, a magnitude that does not fit an int.
    struct Case {
        int value, radix;
        const char* text;
    } cases[] = {
        {-255, 16, "-ff"}, {0, 10, "0"}, {INT_MIN, 10, "-2147483648"}, {INT_MAX, 36, "zik0zj"},
        {10, 2, "1010"}, {-1, 10, "-1"}, {INT_MIN, 2, "-10000000000000000000000000000000"},
        {255, 1, ""}, {255, 37, ""}, {255, 0, ""},
    };
    for (const Case& c : cases) {
        // The longest result is INT_MIN in radix 2: a sign, 32 digits and the terminator make
        // exactly 34 bytes.
        char buffer[34];
        EXPECT_STREQ(_itoa(c.value, buffer, c.radix), c.text) << c.value << " radix " << c.radix;
        EXPECT_STREQ(kzitoa(c.value, buffer, c.radix), c.text);
    }
}

TEST(TextHelpers, CaseChangesTouchAsciiLettersOnly)
{
    char text[] = "AbZ-az_\xC3\x89\xC3\xA9";  // ends with a two-byte capital and small e acute
    EXPECT_STREQ(strlwr(text), "abz-az_\xC3\x89\xC3\xA9");
    EXPECT_STREQ(strupr(text), "ABZ-AZ_\xC3\x89\xC3\xA9");
    EXPECT_EQ(strlwr(nullptr), nullptr);
}

TEST(TextHelpers, TruncAndPos)
{
    EXPECT_EQ(Trunc(2.7), 2);
    EXPECT_EQ(Trunc(-2.7), -2);
    // Values beyond the int range stop at its nearest end, and NaN becomes 0.
    EXPECT_EQ(Trunc(1e20), INT_MAX);
    EXPECT_EQ(Trunc(-1e20), INT_MIN);
    EXPECT_EQ(Trunc(NAN), 0);

    // Positions count from 1, which leaves 0 free to mean not found or a null argument.
    EXPECT_EQ(Pos("ab", "abc"), 1);
    EXPECT_EQ(Pos("c", "abc"), 3);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos(nullptr, "abc"), 0);
    EXPECT_EQ(Pos("a", nullptr), 0);
}

TEST(TextHelpers, TrimDropsControlsBlanksAndHighBytesAtBothEnds)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"  hi there \t\r\n", "hi there"},
        {"\x01\x1F ", ""},
        {"", ""},
        {"caf\xC3\xA9", "caf"},        // a trailing multi-byte character goes
        {"\xE2\x82\xAC 5", "5"},      // and a leading one
        {"a\xC3\xA9z", "a\xC3\xA9z"},  // inner bytes stay
    };
    char* out = KZStrDup("old");
    for (const Case& c : cases) {
        Trim(&out, c.in);
        // An input trimmed to nothing must still give an empty string, because null is the result
        // of a null source.
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::string(out), c.out);
    }
    Trim(&out, nullptr);
    EXPECT_EQ(out, nullptr);
}
