/*
 * Compares SHA-1 digests with known values, given whole or in pieces, and checks how a finished
 * context reacts to more calls. A context goes through SHA1Reset, then SHA1Input as often as
 * needed, then SHA1Result, after which its hash words are read and turned into hex.
 */
#include "core/SHA1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(const SHA1Context& ctx)
{
    std::string out;
    char buf[9];
    // Leading zeros must be kept: five words of eight digits make the 40 digits of a digest.
    for (uint32_t w : ctx.Intermediate_Hash) {
        snprintf(buf, sizeof(buf), "%08x", w);
        out += buf;
    }
    return out;
}

std::string Sha1(const std::string& text, size_t chunk = 0)
{
    SHA1Context ctx;
    SHA1Reset(&ctx);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    // A chunk of 0 means the whole text in one call; it would also never advance the loop below.
    if (chunk == 0) {
        SHA1Input(&ctx, p, static_cast<unsigned>(text.size()));
    } else {
        for (size_t i = 0; i < text.size(); i += chunk) {
            SHA1Input(&ctx, p + i, static_cast<unsigned>(std::min(chunk, text.size() - i)));
        }
    }
    EXPECT_EQ(SHA1Result(&ctx), 1);
    return Hex(ctx);
}

} // namespace

TEST(SHA1, PublishedDigests)
{
    // The third text has 56 bytes. With the padding byte and the eight length bytes it no longer
    // fits one 64-byte block, so padding spills into a second.
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000, 'a'), "291e9a6c66994949b57ba5e650361e98fc36b1ba"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sha1(c.text), c.digest) << c.text.size() << " bytes";
    }
}

TEST(SHA1, SplitInputGivesTheSameDigest)
{
    const std::string text(1000, 'a');
    // Sizes just below, at and above the block length move the point where a block fills up; 999
    // leaves a last piece of one byte.
    for (size_t chunk : {1u, 55u, 56u, 63u, 64u, 65u, 999u}) {
        EXPECT_EQ(Sha1(text, chunk), "291e9a6c66994949b57ba5e650361e98fc36b1ba") << chunk;
    }
}

TEST(SHA1, ResultIsStableAndInputAfterItCorrupts)
{
    SHA1Context ctx;
    SHA1Reset(&ctx);
    SHA1Input(&ctx, reinterpret_cast<const unsigned char*>("abc"), 3);
    ASSERT_EQ(SHA1Result(&ctx), 1);
    ASSERT_EQ(SHA1Result(&ctx), 1); // no second padding
    EXPECT_EQ(Hex(ctx), "a9993e364706816aba3e25717850c26c9cd0d89d");
    SHA1Input(&ctx, reinterpret_cast<const unsigned char*>("d"), 0); // nothing
    EXPECT_EQ(SHA1Result(&ctx), 1);
    // One real byte after the result spoils the context, whereas the empty input above did not.
    SHA1Input(&ctx, reinterpret_cast<const unsigned char*>("d"), 1);
    EXPECT_EQ(SHA1Result(&ctx), 0);
}
