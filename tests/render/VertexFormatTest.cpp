#include "render/VertexFormat.h"

#include "render/VertexBatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(VertexFormats, ElementsArePackedInOrder)
{
    VertexFormat* format = new VertexFormat;
    format->Add(kzVertexType_Float2, kzVertexUsage_Position, 1);
    format->Add(kzVertexType_Colour, kzVertexUsage_Colour, 2);
    format->Add(kzVertexType_Float2, kzVertexUsage_TextureCoord, 4);
    EXPECT_EQ(format->m_Stride, 20);
    std::vector<int> offsets;
    for (int i = 0; i < format->m_NumElements; ++i)
        offsets.push_back(format->m_pElements[i].m_Offset);
    EXPECT_EQ(offsets, (std::vector<int>{0, 8, 12}));
    EXPECT_EQ(format->m_ElementBits, 7u);
    EXPECT_EQ(format->m_UsageMask, (1u << 1) | (1u << 2) | (1u << 4));
    delete format;

    EXPECT_EQ(VertexFormat::GetTypeSize(kzVertexType_Float3), 12);
    EXPECT_EQ(VertexFormat::GetTypeSize(kzVertexType_UByte4), 4);
    EXPECT_EQ(VertexFormat::GetTypeSize(7), 0);
    EXPECT_EQ(VertexFormat::GetElementSizeInType(0), 0);
}

TEST(VertexFormats, IdsAreHandedOutOnceAndLookedUp)
{
    VertexFormat* first = AddVertexFormat(new VertexFormat);
    VertexFormat* second = AddVertexFormat(new VertexFormat);
    EXPECT_TRUE(first->m_ID & kVertexFormatUserBit);
    EXPECT_EQ(second->m_ID, first->m_ID + 1);
    EXPECT_EQ(GetVertexFormat(first->m_ID), first);
    EXPECT_EQ(GetVertexFormat(second->m_ID), second);
    EXPECT_EQ(GetVertexFormat(first->m_ID + 128), nullptr) << "same bucket, no format";

    const int firstId = first->m_ID;
    DeleteVertexFormat(first);
    EXPECT_FALSE(VertexFormatExists(firstId));
    VertexFormat* third = AddVertexFormat(new VertexFormat);
    EXPECT_EQ(third->m_ID, second->m_ID + 1) << "a deleted id is not reused";
    EXPECT_EQ(AddVertexFormat(nullptr), nullptr);

    // The batcher's vertex size: a script format's stride, 1 for an id naming no format.
    third->Add(kzVertexType_Float4, kzVertexUsage_Position, 1);
    EXPECT_EQ(Graphics::VertexSize(third->m_ID), 16);
    EXPECT_EQ(Graphics::VertexSize(36), 36);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Graphics::VertexSize(firstId), 1);
    char expected[64];
    snprintf(expected, sizeof expected, "Invalid vertex format: 0x%x\n", firstId);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);

    const int secondId = second->m_ID;
    FINALIZE_VertexFormats();
    EXPECT_EQ(GetVertexFormat(secondId), nullptr);
}
