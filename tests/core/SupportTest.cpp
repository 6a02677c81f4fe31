/*
 * Checks text helpers, environment lookup and the growing string array. g_isTolvar chooses between
 * old and new treatment of hashes, so the tests set it before they call String_Replace_Hash.
 * Strings returned by the conversions and the lookup belong to the caller, who frees them through
 * the MemoryManager.
 */
#include "core/Arrays.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/Support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

TEST(Support, HashBecomesALineBreakInOldFormatTexts)
{
    // The count is in characters after replacement, not bytes: the fifth text has six bytes but
    // three characters. A backslash directly before a hash protects it and is dropped, so two
    // backslashes and a hash become one backslash and a hash.
    struct Case {
        const char* in;
        const char* out;
        int chars;
    } cases[] = {
        {"a#b", "a\rb", 3},
        {"a\\#b", "a#b", 3},
        {"#", "\r", 1},
        {"\\\\#", "\\#", 2},
        {"\xC3\xA9#\xE2\x82\xAC", "\xC3\xA9\r\xE2\x82\xAC", 3},
        {"a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80", 2}, // four bytes at the end stay whole
        {"\xF0\x9F\x98\x80#b", "\xF0\x9F\x98\x80\rb", 3},
        {"a\xE2\x82", "a", 1},  // a character cut short by the terminator ends the text
        {"", "", 0},
    };
    g_isTolvar = false;
    for (const Case& c : cases) {
        // The text is changed in place and never gets longer in these cases, so the buffer need
        // only hold the input.
        char text[32];
        strcpy(text, c.in);
        EXPECT_EQ(String_Replace_Hash(text), c.chars) << c.in;
        EXPECT_EQ(std::string(text), c.out);
    }
    EXPECT_EQ(String_Replace_Hash(nullptr), 0);
}

TEST(Support, NewFormatTextsKeepTheirHashes)
{
    g_isTolvar = true;
    char text[] = "a#\xC3\xA9";
    EXPECT_EQ(String_Replace_Hash(text), 3);
    EXPECT_STREQ(text, "a#\xC3\xA9");
    char four[] = "\xF0\x9F\x98\x80\xF0\x9F\x98\x80";
    EXPECT_EQ(String_Replace_Hash(four), 2) << "two four-byte characters";
    EXPECT_EQ(String_Replace_Hash(nullptr), 0);
    // The flag is global, so it is set back for later tests.
    g_isTolvar = false;
}

TEST(Support, TextWidthConversions)
{
    // 0xE9 is -23 as a signed char, which widens to 0xFFE9.
    uint16_t* wide = ASCIIToUnicode("A\xE9");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide[0], 0x41);
    EXPECT_EQ(wide[1], 0xFFE9) << "bytes are sign-extended";
    EXPECT_EQ(wide[2], 0);
    // Narrowing keeps the low byte: 0x141 becomes 0x41, the letter A.
    const uint16_t units[] = {0x141, 0x42, 0};
    char* narrow = UnicodeToASCII(units);
    EXPECT_STREQ(narrow, "AB");
    MemoryManager::Free(wide);
    MemoryManager::Free(narrow);
    EXPECT_EQ(ASCIIToUnicode(nullptr), nullptr);
    EXPECT_EQ(UnicodeToASCII(nullptr), nullptr);
    EXPECT_FALSE(IsBigEndian());
}

TEST(Support, EnvironmentVariables)
{
    setenv("RUNNER_SUPPORT_TEST", "some value", 1);
    char* value = EnvironmentGetVariable("RUNNER_SUPPORT_TEST");
    EXPECT_STREQ(value, "some value");
    MemoryManager::Free(value);
    unsetenv("RUNNER_SUPPORT_TEST");
    EXPECT_EQ(EnvironmentGetVariable("RUNNER_SUPPORT_TEST"), nullptr);
}

TEST(Support, StringArrayReleasesOnlyHeadedStrings)
{
    int64_t headedBefore = MemoryManager::m_StandardCount;
    cARRAY_MEMORY<const char*> names;
    names.setLength(4);
    ASSERT_EQ(names.m_length, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(names.m_items[i], nullptr);

    // The array has to tell three sorts of string apart: a large block with a header, a small one
    // from the buckets and a literal that was not allocated at all. Only the first may be freed by
    // the array.
    char* headed = static_cast<char*>(KZ_ALLOC(300, true));
    char* small = KZStrDup("small");
    names.m_items[0] = headed;
    names.m_items[1] = small;
    names.m_items[2] = "in loaded data";
    // Shrinking to three drops just the empty fourth slot. Growing afterwards keeps the old
    // pointers and fills the new slots with null.
    names.setLength(3);
    EXPECT_EQ(names.m_length, 3);
    EXPECT_EQ(names.m_items[1], small);
    names.setLength(6);
    EXPECT_EQ(names.m_items[0], headed);
    EXPECT_EQ(names.m_items[5], nullptr);

    names.setLength(0);
    EXPECT_EQ(names.m_length, 0);
    EXPECT_EQ(names.m_items, nullptr);
    EXPECT_EQ(MemoryManager::m_StandardCount, headedBefore) << "the headed string was freed";
    EXPECT_STREQ(small, "small") << "the bucket string was left alone";
    // The array did not release the small string, so the test does.
    MemoryManager::Free(small);
}
