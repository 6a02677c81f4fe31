// The little-endian stream: item layouts, growth, bounded reads, seeks, sub-streams, the hex
// text form and files through the save area.
#include "containers/Stream.h"

#include "ContainerTestSupport.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The hex text covers the bytes written, not the whole block, which may have spare room at its
// end.
std::string Hex(CStream& s)
{
    char* text = nullptr;
    s.ConvertToString(&text);
    return Take(text);
}

// Copies the whole block, so it suits streams whose block is exactly as long as their content.
std::vector<uint8_t> Bytes(CStream& s)
{
    const uint8_t* p = (const uint8_t*)s.GetMemory();
    return std::vector<uint8_t>(p, p + s.GetSize());
}

} // namespace

TEST(CStream, HexTextConvertsBothWays)
{
    CStream s(0);
    const uint8_t bytes[] = {0x01, 0xAB};
    s.Write(bytes, 2);
    EXPECT_EQ(Hex(s), "01AB");

    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
        bool allHex;
    } cases[] = {
        {"01AB", {0x01, 0xAB}, true},
        {"01ab", {0x01, 0xAB}, true},
        {"ABC", {0xAB}, true},         // the trailing odd character is ignored
        {"01G2AB", {0x01}, false},     // decoding stops at the first pair that is not hex
    };
    for (const Case& c : cases) {
        CStream r(0);
        // A false result still leaves the bytes decoded before the bad pair: "01G2AB" keeps the
        // 01.
        EXPECT_EQ(r.ConvertFromString(c.text), c.allHex) << c.text;
        EXPECT_EQ(Bytes(r), c.bytes) << c.text;
        // The position is back at the start, so the decoded bytes can be read at once.
        EXPECT_EQ(r.GetPosition(), 0);
    }

    CStream empty(0);
    empty.WriteInteger(7);
    empty.ConvertFromString("");
    EXPECT_EQ(empty.GetSize(), 4) << "an empty text changes nothing";

    CStream nothing(0);
    // Starts as a non-null pointer so that the null afterwards proves the method set it.
    char* text = (char*)"x";
    nothing.ConvertToString(&text);
    EXPECT_EQ(text, nullptr) << "no written bytes, no text";
}

TEST(CStream, ItemsAreLittleEndianAndTheBlockDoublesAsItGrows)
{
    CStream s(0);
    s.WriteInteger(0x04030201);
    EXPECT_EQ(s.GetSize(), 4);
    EXPECT_EQ(s.GetPosition(), 4);
    s.WriteInteger(-2);
    EXPECT_EQ(s.GetSize(), 8);
    // The third item needs 12 bytes and the block has 8, so it doubles to 16. The size is that of
    // the block, while the position counts what has been written.
    s.WriteBoolean(true);
    EXPECT_EQ(s.GetSize(), 16);
    s.WriteInteger64(0x1122334455667788LL);
    s.WriteReal(1.0);
    s.WriteString("abc");
    s.WriteString(nullptr);
    // A boolean takes four bytes. A string is a four-byte count and its characters with no
    // terminator, so "abc" is 03000000 616263, and a null string is just a count of 0.
    EXPECT_EQ(Hex(s), "01020304FEFFFFFF010000008877665544332211000000000000F03F0300000061626300000000");

    s.SetPosition(0);
    EXPECT_EQ(s.ReadInteger(), 0x04030201);
    EXPECT_EQ(s.ReadInteger(), -2);
    EXPECT_TRUE(s.ReadBoolean());
    EXPECT_EQ(s.ReadInteger64(), 0x1122334455667788LL);
    EXPECT_EQ(s.ReadReal(), 1.0);
    // The position is noted to measure the string: 4 bytes of count plus 3 characters. The text
    // returned is a new block that the caller must free.
    const int before = s.GetPosition();
    char* abc = s.ReadString();
    EXPECT_STREQ(abc, "abc");
    EXPECT_EQ(s.GetPosition() - before, 7) << "a 3-byte string takes 7 bytes";
    KZ_FREE(abc);
    EXPECT_EQ(s.ReadString(), nullptr) << "a null string reads back as null";
}

TEST(CStream, ReadsNeverPassTheEndOfTheBlock)
{
    CStream s(0);
    s.WriteInteger(5);
    s.SetPosition(4);
    EXPECT_EQ(s.ReadInteger(), 0);
    EXPECT_EQ(s.GetPosition(), 4) << "a read at the end leaves the position";

    // Two of the four bytes are left here. The result is 0 instead of a number put together from
    // half an item.
    s.SetPosition(2);
    EXPECT_EQ(s.ReadInteger(), 0) << "an item cut short by the end";
    s.SetPosition(1);
    EXPECT_EQ(s.ReadInteger64(), 0);

    // Counted items whose counts promise more than there is.
    CStream t(6); // exactly the bytes written
    t.WriteInteger(1000000);
    // The count promises a million characters but two follow. The read returns those two and stops
    // at position 6, the end of the block.
    t.Write("xy", 2);
    t.SetPosition(0);
    char* text = t.ReadString();
    EXPECT_STREQ(text, "xy");
    KZ_FREE(text);
    EXPECT_EQ(t.GetPosition(), 6);

    CStream u(0);
    u.WriteInteger(-5);
    u.SetPosition(0);
    EXPECT_EQ(u.ReadString(), nullptr) << "a negative count is refused";

    char buffer[8] = {};
    // Two bytes remain after position 4, so a request for eight returns 2, the number actually
    // copied.
    t.SetPosition(4);
    EXPECT_EQ(t.Read(buffer, 8), 2);
}

TEST(CStream, SeeksAreClampedToTheBlock)
{
    CStream s(10);
    // The cases run in order on one stream, so those relative to the current position (origin 1)
    // depend on the case before: 4 + 3 gives 7, and 10 - 99 stops at 0. Origin 2 counts from the
    // end, so -2 gives 8. Reordering the list would change the expected values.
    struct Case {
        int offset;
        int16_t origin;
        int expected;
    } cases[] = {
        {4, 0, 4}, {3, 1, 7}, {-2, 2, 8}, {99, 0, 10}, {-99, 1, 0}, {5, 2, 10}, {3, 3, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.Seek(c.offset, c.origin), c.expected) << c.offset << "," << c.origin;
    s.SetPosition(-1);
    EXPECT_EQ(s.GetPosition(), 0);
}

TEST(CStream, CompressedSubStreamsRoundTripAcrossChunks)
{
    CStream source(0);
    // 80000 bytes of varied content, enough to need more than one chunk in each direction.
    for (int i = 0; i < 20000; ++i)
        source.WriteInteger(i * 7919);
    // A position in the middle shows two things: the whole block is compressed regardless of it,
    // and it is put back afterwards.
    source.SetPosition(1234);

    CStream out(0);
    // The 99 before and the 42 after the sub-stream reveal a read that takes a byte too many or
    // too few.
    out.WriteInteger(99);
    out.WriteCompressedStream(&source);
    EXPECT_EQ(source.GetPosition(), 1234) << "the source's position is restored";
    const int end = out.GetPosition();
    out.WriteInteger(42);

    out.SetPosition(0);
    EXPECT_EQ(out.ReadInteger(), 99);
    // Inflating prints progress lines to the console; they are captured to be checked and kept out
    // of the test log.
    testing::internal::CaptureStdout();
    CStream* inflated = out.ReadCompressedStream();
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_NE(inflated, nullptr);
    EXPECT_NE(console.find("ZDecompressStream "), std::string::npos);
    EXPECT_NE(console.find("Done ZDecompressStream\n"), std::string::npos);
    EXPECT_EQ(out.GetPosition(), end);
    EXPECT_EQ(out.ReadInteger(), 42);
    EXPECT_EQ(inflated->GetPosition(), 0);
    // The sizes are those of the whole blocks, so any room past the last item has to survive as
    // well.
    ASSERT_EQ(inflated->GetSize(), source.GetSize());
    EXPECT_EQ(memcmp(inflated->GetMemory(), source.GetMemory(), (size_t)source.GetSize()), 0);
    inflated->Free();

    out.SetPosition(4);
    // Skipping must land exactly where reading did, without inflating anything for the caller to
    // free.
    out.SkipCompressedStream();
    EXPECT_EQ(out.GetPosition(), end);
}

TEST(CStream, DamagedCompressedSubStreamsGiveNull)
{
    CStream source(0);
    for (int i = 0; i < 1000; ++i)
        source.WriteInteger(i);
    CStream packed(0);
    packed.WriteCompressedStream(&source);

    // Cut short, the count promising more than is there; then with a corrupted body.
    CStream cut(0);
    // The position, not the block size, gives the packed length, so spare room at the end of the
    // block is left out of the half.
    cut.Write(packed.GetMemory(), packed.GetPosition() / 2);
    cut.SetPosition(0);
    CStream corrupt(0);
    // Byte 6, flipped next, lies past the 4-byte count, so the length stays right and only the
    // packed data is damaged.
    corrupt.Write(packed.GetMemory(), packed.GetPosition());
    ((uint8_t*)corrupt.GetMemory())[6] ^= 0xFF;
    corrupt.SetPosition(0);

    // An empty or negative count: nothing to inflate, and the items after the count stay readable.
    CStream empty(0);
    for (int32_t item : {0, 11, -5, 22})
        empty.WriteInteger(item);
    empty.SetPosition(0);

    testing::internal::CaptureStdout();
    EXPECT_EQ(cut.ReadCompressedStream(), nullptr);
    // The cut stream is left at its end, so later reads find nothing instead of starting in the
    // middle of packed data.
    EXPECT_EQ(cut.GetPosition(), cut.GetSize());
    EXPECT_EQ(corrupt.ReadCompressedStream(), nullptr);
    // Only the 4-byte count is consumed, for 0 and for -5 alike, which is why 11 and 22 can be
    // read next.
    EXPECT_EQ(empty.ReadCompressedStream(), nullptr);
    EXPECT_EQ(empty.ReadInteger(), 11);
    EXPECT_EQ(empty.ReadCompressedStream(), nullptr);
    EXPECT_EQ(empty.ReadInteger(), 22);
    testing::internal::GetCapturedStdout();
}

TEST(CStream, CopiesAndViews)
{
    CStream source(0);
    source.Write("0123456789", 10);
    source.SetPosition(2);

    CStream copy(0);
    // Copies from the source's position 2 and moves it along: the bytes are "234" and the position
    // becomes 5.
    EXPECT_EQ(copy.CopyFrom(&source, 3), 3);
    EXPECT_EQ(source.GetPosition(), 5);
    EXPECT_EQ(Hex(copy), "323334");

    CStream view(0);
    // The third argument asks for a view of the source's memory instead of a copy. Of the 100
    // bytes requested, only the 5 from position 5 to the end exist.
    EXPECT_EQ(view.CopyFrom(&source, 100, true), 5) << "a view never reaches past the source";
    EXPECT_TRUE(view.IsView());
    EXPECT_EQ(view.GetSize(), 5);
    EXPECT_EQ(source.GetPosition(), 10);

    // Growing a view copies it first: the source's bytes stay as they were.
    view.WriteInteger(0x41414141);
    EXPECT_FALSE(view.IsView());
    EXPECT_EQ(memcmp(source.GetMemory(), "0123456789", 10), 0);

    CStream whole(0);
    // A count of 0 means the whole source from its start, even though its position is already at
    // the end.
    EXPECT_EQ(whole.CopyFrom(&source, 0), 10);
    EXPECT_EQ(whole.GetSize(), 10);
    EXPECT_EQ(source.GetPosition(), 10);

    source.SetPosition(0);
    // Overwrites "0123" with the count 3, so ReadStream takes the three bytes after it, "456".
    source.WriteInteger(3);
    source.SetPosition(0);
    CStream* sub = source.ReadStream();
    EXPECT_EQ(sub->GetSize(), 3);
    EXPECT_EQ(memcmp(sub->GetMemory(), "456", 3), 0);
    sub->Free();
}

TEST(CStream, TakingABlockFreesTheStreamsOwnBlock)
{
    // The inner scope makes the stream's destructor run before the figure is compared, so a block
    // still held would show up as a difference.
    const int64_t before = MemoryManager::m_InUse;
    {
        CStream s(4096);
        void* block = KZ_ALLOC(1024, true);
        // The stream takes over the block and must release its first one of 4096 bytes; the test
        // never frees either itself.
        s.LoadFromMemory(block, 1024);
        EXPECT_EQ(s.GetMemory(), block);
        EXPECT_EQ(s.GetSize(), 1024);
        // Releasing the old block without comparing the pointers would free the very memory being
        // handed in.
        s.LoadFromMemory(block, 512); // the same block again stays
        EXPECT_EQ(s.ReadInteger(), 0);
    }
    EXPECT_EQ(MemoryManager::m_InUse, before) << "neither the first block nor the taken one is lost";
}

TEST(CStream, FilesGoThroughTheSaveArea)
{
    const std::string root = UseTestSaveArea("stream_");
    CStream s(0);
    s.Write("headerPAYLOAD", 13);
    EXPECT_TRUE(s.SaveToFile("dir/data.bin"));
    // Reads the file directly from the save area's folder, so the check does not rely on the
    // stream's own loading code.
    std::ifstream written(root + "dir/data.bin", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "headerPAYLOAD");

    CStream r(0);
    // The second argument skips the 6 bytes of "header", leaving 7 of the 13.
    EXPECT_TRUE(r.LoadFromFile("dir/data.bin", 6));
    EXPECT_EQ(r.GetSize(), 7);
    EXPECT_EQ(memcmp(r.GetMemory(), "PAYLOAD", 7), 0);

    CStream refused(0);
    EXPECT_FALSE(refused.LoadFromFile("dir/data.bin", 14)) << "skip beyond the file";
    EXPECT_EQ(refused.GetSize(), 0);
    EXPECT_FALSE(refused.LoadFromFile("dir/missing.bin", 0));
    EXPECT_FALSE(s.SaveToFile("../outside.bin")) << "names stay inside the save area";
}

TEST(CStream, EncryptedSubStreamsAreBoundedByTheBlock)
{
    // Counts A = 0 and B = 0, an identity table, then a length larger than what follows.
    CStream s(271); // exactly the bytes written
    s.WriteInteger(0);
    s.WriteInteger(0);
    for (int i = 0; i < 256; ++i) {
        const uint8_t b = (uint8_t)i;
        s.Write(&b, 1);
    }
    // The length claims 50 bytes where 3 follow, so the read must give null instead of going past
    // the block.
    s.WriteInteger(50);
    s.Write("abc", 3);
    s.SetPosition(0);
    EXPECT_EQ(s.ReadEncryptedStream(), nullptr);

    // With the identity table and one byte, nothing is chained and the swap is with itself.
    s.SetPosition(264);
    s.WriteInteger(1);
    s.SetPosition(0);
    CStream* plain = s.ReadEncryptedStream();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetSize(), 1);
    EXPECT_EQ(*(const char*)plain->GetMemory(), 'a');
    plain->Free();
}
