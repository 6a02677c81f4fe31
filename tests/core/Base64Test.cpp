// Base64 encoding and the forgiving decoder, and the two small text helpers beside them.
#include "core/Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Encode(const std::string& bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '?');
    base64_encode(bytes.data(), bytes.size(), out.data());
    EXPECT_EQ(out.back(), '\0');
    return out.c_str();
}

// Decodes into a block of outSize bytes filled with '#'; the block's bytes and the count.
std::string Decode(const char* text, size_t outSize, bool terminate, size_t* count = nullptr)
{
    std::string out(outSize, '#');
    const size_t n = base64_decode(text, outSize, (unsigned char*)out.data(), terminate);
    if (count)
        *count = n;
    return out;
}

} // namespace

TEST(Base64, Encode)
{
    const struct {
        std::string bytes;
        const char* text;
    } cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {std::string("{ }\0", 4), "eyB9AA=="},
        {std::string("\xff\xfe\x00\x01", 4), "//4AAQ=="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encode(c.bytes), c.text) << c.text;
}

TEST(Base64, DecodeStopsQuietlyAndNeverOverruns)
{
    const struct {
        const char* text;
        size_t outSize;
        bool terminate;
        std::string expected; // the whole output block
        size_t count;
    } cases[] = {
        {"YWJj", 8, true, std::string("abc\0####", 8), 3},
        {"YWI", 8, true, std::string("ab\0#####", 8), 2},   // missing pad
        {"YQ", 8, true, std::string("a\0######", 8), 1},
        {"Y", 8, true, std::string("\0#######", 8), 0},     // one character gives nothing
        {"YWJj\nZGVm", 8, true, std::string("abc\0####", 8), 3}, // a line break ends decoding
        {"YW=Jj", 8, false, std::string("a#######", 8), 1},
        {"=YWJj", 4, true, std::string("\0###", 4), 0},
        {"YWJj", 3, true, std::string("ab#", 3), 2},         // full: no terminator
        {"YWJjZGVm", 4, true, std::string("abc", 3) + "#", 3},
    };
    for (const auto& c : cases) {
        size_t count = 99;
        EXPECT_EQ(Decode(c.text, c.outSize, c.terminate, &count), c.expected) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
    EXPECT_EQ(base64_decode(nullptr, 4, nullptr, true), 0u);
}

TEST(Base64, RoundTripOfEveryByte)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += (char)i;
    const std::string text = Encode(bytes);
    std::string out(bytes.size() + 1, '#');
    EXPECT_EQ(base64_decode(text.c_str(), out.size(), (unsigned char*)out.data(), false), bytes.size());
    EXPECT_EQ(out.substr(0, bytes.size()), bytes);
}

TEST(Base64, TextHelpers)
{
    char quoted[] = "say \"hi\"";
    EXPECT_STREQ(RemoveQuotes(quoted), "say  hi ");

    const std::string once = DecodeString("secret");
    EXPECT_NE(once, "secret");
    EXPECT_STREQ(DecodeString(once.c_str()), "secret") << "the scrambler is its own inverse";
    // Four results stay valid at once; the fifth call reuses the first buffer.
    const char* first = DecodeString("a");
    const std::string firstText = first;
    DecodeString("b");
    DecodeString("c");
    DecodeString("d");
    EXPECT_EQ(std::string(first), firstText);
    EXPECT_EQ(DecodeString("e"), first);
    EXPECT_EQ(strlen(DecodeString(std::string(3000, 'q').c_str())), 2047u);
}
