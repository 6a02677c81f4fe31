/*
 * Checks the MD5 routines against published digests. The helper runs the sequence Init, one or
 * more Updates, Final, and the digest left in the context is turned into hex text for comparison.
 * A second test feeds one text in pieces of several sizes and expects the digest of the whole.
 */
#include "core/MD5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(const MD5_CTX& ctx)
{
    std::string out;
    // Two hex digits and the terminating zero.
    char buf[3];
    for (unsigned char b : ctx.digest) {
        snprintf(buf, sizeof(buf), "%02x", b);
        out += buf;
    }
    return out;
}

// Digest of text fed in pieces of chunk bytes (0: in one call).
std::string Md5(const std::string& text, size_t chunk = 0)
{
    MD5_CTX ctx;
    MD5Init(&ctx);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    if (chunk == 0) {
        MD5Update(&ctx, p, static_cast<unsigned>(text.size()));
    } else {
        for (size_t i = 0; i < text.size(); i += chunk) {
            // The last piece may be shorter: 1000 bytes in pieces of 999 give calls of 999 and 1.
            MD5Update(&ctx, p + i, static_cast<unsigned>(std::min(chunk, text.size() - i)));
        }
    }
    MD5Final(&ctx);
    return Hex(ctx);
}

} // namespace

TEST(MD5, PublishedDigests)
{
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Md5(c.text), c.digest) << c.text.size() << " bytes";
    }
}

TEST(MD5, SplitInputGivesTheSameDigest)
{
    const std::string text(1000, 'a');
    // MD5 works on 64-byte blocks and keeps the last 8 for the length, so sizes just around 56 and
    // 64 exercise the buffering.
    for (size_t chunk : {1u, 55u, 56u, 63u, 64u, 65u, 999u}) {
        EXPECT_EQ(Md5(text, chunk), "cabe45dcc9ae5b66ba86600cca6b8ba8") << chunk;
    }
}
