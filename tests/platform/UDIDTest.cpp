// The machine identifier.
#include "core/MemoryManager.h"
#include "platform/UDID.h"

#include <gtest/gtest.h>

#include <string>

TEST(UDID, IsA40DigitLowerCaseHexTextThatStaysTheSame)
{
    const std::string id = GetUDID();
    ASSERT_EQ(id.size(), 40u);
    for (char c : id)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
    char* copy = nullptr;
    KZUDID(&copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy), id);
    EXPECT_NE((const void*)copy, (const void*)GetUDID());
    MemoryManager::Free(copy);
}
