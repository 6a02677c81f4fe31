/*
 * Checks how vertex formats are laid out, numbered, built from script calls and byte-swapped. The
 * plain tests use VertexFormat and its id table directly. The fixture goes through the script
 * functions, which build one format at a time in g_NewFormat between begin and end. Both routes
 * share the global id counter and table, so a test that resets the counter has to put it back, and
 * ids are compared with each other unless the counter was set first.
 */
#include "render/VertexFormat.h"

#include "render/RenderCalls.h"
#include "render/VertexBatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(VertexFormats, ElementsArePackedInOrder)
{
    // Sizes add up without padding: Float2 is 8 bytes, Colour 4 and Float2 8, so the offsets run
    // 0, 8, 12 and the stride ends at 20.
    VertexFormat* format = new VertexFormat;
    format->Add(kzVertexType_Float2, kzVertexUsage_Position, 1);
    format->Add(kzVertexType_Colour, kzVertexUsage_Colour, 2);
    format->Add(kzVertexType_Float2, kzVertexUsage_TextureCoord, 4);
    EXPECT_EQ(format->m_Stride, 20);
    std::vector<int> offsets;
    for (int i = 0; i < format->m_NumElements; ++i)
        offsets.push_back(format->m_pElements[i].m_Offset);
    EXPECT_EQ(offsets, (std::vector<int>{0, 8, 12}));
    // Add's third argument is the element's own bit, and the format keeps them ORed together: 1 |
    // 2 | 4 = 7. The usage mask is separate and has one bit set per usage number.
    EXPECT_EQ(format->m_ElementBits, 7u);
    EXPECT_EQ(format->m_UsageMask, (1u << 1) | (1u << 2) | (1u << 4));
    delete format;

    EXPECT_EQ(VertexFormat::GetTypeSize(kzVertexType_Float3), 12);
    EXPECT_EQ(VertexFormat::GetTypeSize(kzVertexType_UByte4), 4);
    // A type outside the known ones has size 0 and is not an error, so it adds nothing to a
    // stride.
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

    // The id is copied out because the format is gone after DeleteVertexFormat, while the checks
    // below still need its number.
    const int firstId = first->m_ID;
    DeleteVertexFormat(first);
    EXPECT_FALSE(VertexFormatExists(firstId));
    VertexFormat* third = AddVertexFormat(new VertexFormat);
    EXPECT_EQ(third->m_ID, second->m_ID + 1) << "a deleted id is not reused";
    EXPECT_EQ(AddVertexFormat(nullptr), nullptr);

    // The batcher's vertex size: a script format's stride, 1 for an id naming no format.
    third->Add(kzVertexType_Float4, kzVertexUsage_Position, 1);
    EXPECT_EQ(Graphics::VertexSize(third->m_ID), 16);
    // An id without the user bit is not looked up in the table: the number itself comes back as
    // the size, here 36.
    EXPECT_EQ(Graphics::VertexSize(36), 36);
    // The deleted id still carries the user bit, so it is looked up, missed and reported on
    // stdout. The fallback size is 1, not 0.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Graphics::VertexSize(firstId), 1);
    char expected[64];
    snprintf(expected, sizeof expected, "Invalid vertex format: 0x%x\n", firstId);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);

    // Saved first for the same reason: finalizing empties the table, and the format must not be
    // read afterwards.
    const int secondId = second->m_ID;
    FINALIZE_VertexFormats();
    EXPECT_EQ(GetVertexFormat(secondId), nullptr);
}

// The vertex_format_* functions called through the function table, their refusals captured.
class VertexFormatFunctions : public testing::Test {
protected:
    void SetUp() override { InitVertexFormats(); }
    void TearDown() override
    {
        ClearVertexFormats();
        FINALIZE_Code_Function();
    }
    // Closes the format under construction and gives its id, which the script call returns as a
    // floating-point value.
    static int End() { return (int)Call("vertex_format_end", {}).val; }
};

TEST_F(VertexFormatFunctions, FormatsGetIdsInOrderAndPackTheirElements)
{
    // The counter is set to 0 so that the first id can be checked as an exact number, the bare
    // user bit 0x1000000.
    const int saved = g_currVertexFormatID;
    g_currVertexFormatID = 0;
    EXPECT_EQ(Call("vertex_format_begin", {}).val, -1);
    for (const char* add : {"vertex_format_add_position", "vertex_format_add_colour", "vertex_format_add_texcoord"})
        EXPECT_EQ(Refusal(add), "") << add;
    const int first = End();
    EXPECT_EQ(first, 0x1000000);
    const VertexFormat* f = GetVertexFormat(first);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_Stride, 20);
    std::vector<int> offsets;
    for (int i = 0; i < f->m_NumElements; ++i)
        offsets.push_back(f->m_pElements[i].m_Offset);
    EXPECT_EQ(offsets, (std::vector<int>{0, 8, 12}));
    EXPECT_EQ(f->m_ElementBits, 7u);
    // Usages 1, 2 and 4 give 2 + 4 + 16 = 22, the same mask as when the elements are added by
    // hand.
    EXPECT_EQ(f->m_UsageMask, 22u);
    EXPECT_NE(f->m_pNative, nullptr) << "closing makes the back end's description";

    Call("vertex_format_begin", {});
    const int second = End();
    EXPECT_EQ(second, first + 1);
    Call("vertex_format_delete", {Num(first)});
    EXPECT_FALSE(VertexFormatExists(first));
    Call("vertex_format_delete", {Num(first)}); // an unknown id does nothing
    Call("vertex_format_begin", {});
    EXPECT_EQ(End(), second + 1) << "a deleted id is not handed out again";
    // Taking the larger value keeps the counter from moving back below ids handed out before or
    // during this test.
    g_currVertexFormatID = std::max(saved, g_currVertexFormatID);
}

TEST_F(VertexFormatFunctions, MisuseIsReportedAndChangesNothing)
{
    // Both refusals need that no format is under construction, so they have to come before the
    // begin call.
    EXPECT_TRUE(Says(Refusal("vertex_format_add_position"), "vertex_format_add_position(): haven't started a new format."));
    EXPECT_TRUE(Says(Refusal("vertex_format_end"), "vertex_format_end(): Can't end format, you haven't started one yet."));
    Call("vertex_format_begin", {});
    EXPECT_TRUE(Says(Refusal("vertex_format_begin"), "still creating another one."));
    // Fills the format with 32 elements of 12 bytes, the most that the position and texcoord calls
    // accept.
    for (int i = 0; i < 32; ++i)
        Call("vertex_format_add_normal", {});
    const VertexFormat* building = g_NewFormat;
    // The refusals come before the one accepted call, so a final count of 33 shows that none of
    // them added an element. With type 0 and usage 15 both illegal, the message is about types:
    // the type is checked first.
    struct Case {
        const char* function;
        std::vector<KZRValue> args;
        const char* message; // null: accepted
    } cases[] = {
        {"vertex_format_add_position", {}, "vertex_format_add_position(): Too many elements"},
        {"vertex_format_add_texcoord", {}, "vertex_format_add_textcoord(): Too many elements"},
        {"vertex_format_add_custom", {Num(7), Num(1)}, "vertex_format_add_custom(): illegal types"},
        {"vertex_format_add_custom", {Num(0), Num(15)}, "vertex_format_add_custom(): illegal types"},
        {"vertex_format_add_custom", {Num(1), Num(15)}, "vertex_format_add_custom(): illegal usage"},
        {"vertex_format_add_custom", {Num(6), Num(14)}, nullptr},
    };
    for (const Case& c : cases) {
        const std::string said = Refusal(c.function, c.args);
        if (c.message)
            EXPECT_TRUE(Says(said, c.message)) << c.message << " / " << said;
        else
            EXPECT_EQ(said, "") << c.function;
    }
    EXPECT_EQ(g_NewFormat, building) << "the first format stays under construction";
    ASSERT_EQ(building->m_NumElements, 33);
    EXPECT_EQ(building->m_pElements[32].m_Bit, 0u) << "a custom element past the 32nd carries bit 0";
    // 32 normals of 12 bytes and one custom element of 4 make 388.
    EXPECT_EQ(building->m_Stride, 32 * 12 + 4);
}

TEST(VertexFormats, EndianSwapStaysInsideTheGivenBytes)
{
    VertexFormat format;
    format.Add(kzVertexType_Float1, kzVertexUsage_Position, 1);
    format.Add(kzVertexType_UByte4, kzVertexUsage_Colour, 2);
    format.Add(9, 5, 4); // an unknown type: 0 bytes, skipped
    ASSERT_EQ(format.m_Stride, 8);
    // Each vertex is 8 bytes, two 4-byte elements reversed separately. From offset 4 only 12 - 4 =
    // 8 bytes are left, so one of the two vertices is swapped. With wrap from offset 10, the first
    // element covers bytes 10, 11, 0, 1 and the second bytes 2 to 5.
    struct Case {
        int count, offset, size;
        bool wrap;
        std::vector<uint8_t> expected; // of the 12 bytes 0..11
    } cases[] = {
        {1, 0, 12, false, {3, 2, 1, 0, 7, 6, 5, 4, 8, 9, 10, 11}},
        {2, 4, 12, false, {0, 1, 2, 3, 7, 6, 5, 4, 11, 10, 9, 8}}, // the count is cut to what fits
        {2, 16, 12, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, // an offset past the end: nothing
        {1, 10, 12, true, {11, 10, 5, 4, 3, 2, 6, 7, 8, 9, 1, 0}}, // round the end
        {1, 0, -1, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},   // unknown size with wrap: nothing
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(12);
        // Every byte starts as its own index, so an expected row shows which position each byte
        // came from.
        for (int i = 0; i < 12; ++i)
            bytes[i] = (uint8_t)i;
        format.EndianSwapBuffer(bytes.data(), c.count, c.offset, c.size, c.wrap);
        EXPECT_EQ(bytes, c.expected) << c.count << " from " << c.offset << " of " << c.size;
    }
}
