// The code point iterator over UTF-8 texts.
#include "js/CodepointIterator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The iterator's decoding: the lead byte decides the length, continuation bytes are not checked,
// and the terminator ends the text wherever it falls.
TEST(CodepointIterator, DecodesByTheLeadByteAndStopsAtTheTerminator)
{
    const struct {
        const char* text;
        std::vector<uint32_t> points; // up to and including the 0 that ends the text
        int stop;                     // the cursor's byte offset after the 0
    } cases[] = {
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0x61, 0xE9, 0x20AC, 0x1F600, 0}, 10},
        {"\xED\xA0\x80", {0xD800, 0}, 3},          // an encoded surrogate comes through
        {"\xC0\x80z", {0}, 2},                     // an overlong 0 ends the text
        {"\x9F\xBF", {0x7FF, 0}, 2},               // a stray 0x80-0x9F byte leads 2 bytes
        {"\xAF\xBF\xBF", {0xFFFF, 0}, 3},          // 0xA0-0xAF leads 3
        {"\xBF\xBF\xBF\xBF", {0x1FFFFF, 0}, 4},    // 0xB0-0xBF leads 4
        {"\xF8\x41\x41\x41", {0x1041, 0}, 4},      // nothing is validated
        {"x\xF0\x9F\x98", {0x78, 0}, 4},           // cut short: the cursor rests on the zero
        {"\xE3", {0}, 1},
        {"", {0}, 0},
    };
    for (const auto& c : cases) {
        CCodepointIterator_UTF8 it(c.text);
        EXPECT_EQ(it.m_length, (int)strlen(c.text));
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<uint32_t> points;
            do
                points.push_back(it.GetNext());
            while (points.back() != 0 && points.size() < 8);
            EXPECT_EQ(points, c.points) << c.text;
            EXPECT_EQ(it.m_pCursor - c.text, c.stop) << c.text;
            if (c.stop == (int)strlen(c.text)) {
                EXPECT_EQ(it.GetNext(), 0u) << "the end stays the end";
            }
            it.Reset();
            EXPECT_EQ(it.m_pCursor, c.text);
        }
    }
    CCodepointIterator_UTF8 none(nullptr);
    EXPECT_EQ(none.GetNext(), 0u);
    EXPECT_EQ(none.m_length, 0);
}

} // namespace
