/*
 * These tests pin CalcCRC and CalcCRC_string to known values, feeding the same text through the
 * string and byte-count forms so they must agree. The running value starts at 0xFFFFFFFF and is
 * returned without a final inversion, so one result can seed the next call. The table test checks
 * entries after InitFastCRC.
 */
#include "core/CRC.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct CrcCase {
    const char* text;
    uint32_t expected; // the complement of the published CRC-32 of the same bytes
};

// The literal with high bytes is split because \x80 would otherwise take the hex digits abc into
// its escape.
const CrcCase kCases[] = {
    {"", 0xFFFFFFFFu},
    {"a", 0x174841BCu},
    {"abc", 0xCADBBE3Du},
    {"123456789", 0x340BC6D9u},
    {"\xff\x80" "abc", 0xD485E185u}, // bytes above 0x7F index the table unsigned
    {"The quick brown fox jumps over the lazy dog", 0xBEB05CC6u},
};

} // namespace

TEST(CRC, StringHashMatchesTheComplementOfTheStandardChecksum)
{
    for (const CrcCase& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CalcCRC_string(c.text), c.expected);
        EXPECT_EQ(CalcCRC(c.text), c.expected);
        EXPECT_EQ(CalcCRC(c.text, static_cast<int>(strlen(c.text))), c.expected);
    }
    EXPECT_EQ(CalcCRC_string(nullptr), 0xFFFFFFFFu);
}

TEST(CRC, ByteCountVariantsChainAndIgnoreEmptyRanges)
{
    const char* text = "The quick brown fox jumps over the lazy dog";
    const int n = static_cast<int>(strlen(text));
    const uint32_t whole = CalcCRC(text, n);
    for (int split = 0; split <= n; ++split) {
        EXPECT_EQ(CalcCRC(text + split, n - split, CalcCRC(text, split)), whole) << split;
    }
    // The uint32_t type selects the overload that takes a running value; an int here would be a
    // byte count.
    EXPECT_EQ(CalcCRC(text + 3, static_cast<uint32_t>(CalcCRC(text, 3))), whole);
    EXPECT_EQ(CalcCRC(text, 0), 0xFFFFFFFFu);
    EXPECT_EQ(CalcCRC(text, -5), 0xFFFFFFFFu);
    EXPECT_EQ(CalcCRC(text, -5, 1234u), 1234u);
}

TEST(CRC, TableHoldsThePublishedEntries)
{
    InitFastCRC();
    InitFastCRC();
    EXPECT_EQ(g_crcTable[0], 0u);
    EXPECT_EQ(g_crcTable[1], 0x77073096u);
    EXPECT_EQ(g_crcTable[255], 0x2D02EF8Du);
    EXPECT_TRUE(CheckFastCRC());
}
