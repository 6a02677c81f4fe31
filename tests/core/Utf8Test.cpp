/*
 * Checks the UTF-8 routines: decoding and encoding of single characters, length, comparison,
 * search, and the heap string helpers that count in characters. Decoding moves a cursor through
 * the bytes, and the other tests rely on the same character boundaries. Pointer results are
 * checked as byte offsets, while StringPos and String_Copy work with character positions.
 */
#include "core/MemoryManager.h"
#include "core/Utf8.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Utf8, DecodesOneToFourBytes)
{
    struct SCase {
        const char* text;
        uint32_t codePoint;
        int bytes;
    } cases[] = {
        {"A", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
    };
    for (const SCase& c : cases) {
        const char* cursor = c.text;
        EXPECT_EQ(utf8_extract_char(&cursor), c.codePoint) << c.text;
        EXPECT_EQ(cursor - c.text, c.bytes);
        EXPECT_EQ(utf8_char_size(c.codePoint), c.bytes);
        // The zeroed buffer ends the text for the comparison, whether or not utf8_add_char writes
        // a terminator.
        char out[8] = {};
        char* end = out;
        utf8_add_char(&end, c.codePoint);
        EXPECT_STREQ(out, c.text);
        EXPECT_EQ(end - out, c.bytes);
    }
    // 0x110000 is one past the last code point, and the replacement character takes three bytes.
    EXPECT_EQ(utf8_char_size(0x110000), 3); // written as U+FFFD
}

// A character that the terminator cuts short ends the text: decoding stops on the zero byte and
// never reads past it.
TEST(Utf8, StopsAtTheTerminator)
{
    // F0 announces four bytes, but 9F is followed by the terminator. With that the array has 4
    // bytes, so the cursor ends at text + 4.
    const char text[] = "a\xF0\x9F";
    const char* cursor = text + 1;
    EXPECT_EQ(utf8_extract_char(&cursor), 0u);
    EXPECT_EQ(cursor, text + sizeof text); // just past the zero byte
    EXPECT_EQ(utf8_strlen(text), 1);
    EXPECT_EQ(utf8_char_bytes(text + 1), 0);
    // Skipping stops at the start of the cut character, not at the zero byte behind it.
    EXPECT_EQ(utf8_skip(text, 5), text + 1);
    EXPECT_EQ(utf8_strlen(nullptr), 0);
    EXPECT_EQ(utf8_get_char(""), 0u);
}

TEST(Utf8, Comparisons)
{
    EXPECT_EQ(utf8_strcmp("abc", "abc"), 0);
    EXPECT_LT(utf8_strcmp("ab", "abc"), 0);
    // The result is the difference of the first unequal code points, here 233 - 101 = 132, and not
    // of their bytes.
    EXPECT_EQ(utf8_strcmp("\xC3\xA9", "e"), 0xE9 - 'e');
    EXPECT_EQ(utf8_stricmp("\xC3\x89T\xC3\xA9", "\xC3\xA9t\xC3\x89"), 0);
    EXPECT_EQ(utf8_stricmp("\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"), 0); // case pair beyond 16 bits
    EXPECT_EQ(utf8_strncmp("abX", "abY", 2), 0);
    EXPECT_NE(utf8_strncmp("abX", "abY", 3), 0);
    EXPECT_EQ(utf8_strncmp("ab", "ab", 9), 0); // both ended together
    EXPECT_NE(utf8_strncmp("a", "ab", 2), 0);
}

TEST(Utf8, Searches)
{
    const char* text = "x\xE2\x82\xAC/y/z";
    // The euro sign fills bytes 1 to 3, so the slashes are at bytes 4 and 6. Counted in characters
    // the first slash is at 2, which is what StringPos returns below.
    EXPECT_EQ(utf8_strstr(text, "/y"), text + 4);
    EXPECT_EQ(utf8_strstr(text, ""), text);
    EXPECT_EQ(utf8_strstr("", ""), nullptr);
    EXPECT_EQ(utf8_strstr(text, "q"), nullptr);
    EXPECT_EQ(utf8_strrchr(text, '/', '\\'), text + 6);
    EXPECT_EQ(utf8_strrchr(text, 0, 0), text + strlen(text));
    EXPECT_EQ(utf8_strrchr(text, 0x82, 0x82), nullptr); // a continuation byte is no character
    EXPECT_EQ(StringPos("/", text), 2);
    // An empty search text is not found here, while utf8_strstr matches it at the start of a text
    // that is not empty.
    EXPECT_EQ(StringPos("", text), -1);
    EXPECT_EQ(StringPos("q", text), -1);
}

TEST(Utf8, StringHelpers)
{
    // The literal is split because a hex escape takes in every hex digit after it: b and c would
    // otherwise become part of the escapes.
    char* ascii = UTF8ToASCII("a\xC3\xA9" "b\xF0\x9F\x98\x80" "c");
    EXPECT_STREQ(ascii, "abc");
    MemoryManager::Free(ascii);
    EXPECT_EQ(UTF8ToASCII(""), nullptr);

    // The source may be the destination itself.
    char* s = KZStrDup("h\xC3\xA9llo");
    // Start 1 and count 3 are characters, so four bytes are copied. The new text must be complete
    // before the old string goes, as both are the same block.
    String_Copy(&s, s, 1, 3);
    EXPECT_STREQ(s, "\xC3\xA9ll");
    // A start beyond the end gives an empty string, not null.
    String_Copy(&s, s, 9, 2);
    EXPECT_STREQ(s, "");
    String_Add(&s, "ab");
    // Appending a string to itself needs its old length and bytes even though the destination may
    // move as it grows.
    String_Add(&s, s);
    EXPECT_STREQ(s, "abab");
    MemoryManager::Free(s);

    char buffer[8];
    EXPECT_STREQ(utf8_strcpy(buffer, "\xC3\xA9z"), "\xC3\xA9z");
}

} // namespace
