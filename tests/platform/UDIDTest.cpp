// The machine identifier.
#include "core/MemoryManager.h"
#include "platform/UDID.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

TEST(UDID, IsTheSha1OfTheAddressText)
{
    // Room for 40 hex digits and the terminator.
    char digest[41];
    UDID_Sha1("00:1A:2B:3C:4D:5E", digest);
    EXPECT_STREQ(digest, "7eea0b498f9cc0f7fc6b3eff0aab3fa973a5e491");

    char address[18];
    // The address checks run only where an interface yields an address, so the test also passes on
    // a machine without one.
    if (UDID_MacAddressForInterface(nullptr, address)) {
        ASSERT_EQ(strlen(address), 17u);
        // Colons stand at 2, 5, 8, 11 and 14; the other places hold hex digits, never lower-case
        // letters, since the digest depends on the exact text.
        for (int i = 0; i < 17; ++i)
            EXPECT_TRUE(i % 3 == 2 ? address[i] == ':' : isxdigit(address[i]) && !islower(address[i])) << address;
        UDID_Sha1(address, digest);
        char* id = GetUDID();
        EXPECT_STREQ(id, digest);
        free(id);
    }
    testing::internal::CaptureStdout();
    EXPECT_FALSE(UDID_MacAddressForInterface("no-such-if0", address));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: if_nametoindex error\n");
}

TEST(UDID, IsA40DigitLowerCaseHexTextThatStaysTheSame)
{
    char* first = GetUDID();
    const std::string id = first;
    free(first);
    ASSERT_EQ(id.size(), 40u);
    for (char c : id)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
    char* copy = nullptr;
    KZUDID(&copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy), id);
    // The copy from KZUDID goes back to MemoryManager, while the text from GetUDID is released
    // with free.
    MemoryManager::Free(copy);
}
