// Byte buffers: block copies, Fill, raw bytes, files, Base64 and digests.
#include "containers/Buffer.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"
#include "support/TestSaveArea.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Joins the bytes as decimals separated by blanks, so a failed comparison prints the buffer in
// readable form. It reads m_pData directly and checks no bounds, so from + count must not exceed
// the buffer's size.
std::string Bytes(const IBuffer& b, int from, int count)
{
    std::string s;
    for (int i = from; i < from + count; ++i)
        s += std::to_string(b.m_pData[i]) + (i + 1 < from + count ? " " : "");
    return s;
}

// Copies the characters without their terminator and goes past Write, so m_Position stays where it
// was. The text must fit the block.
void Put(IBuffer& b, const char* bytes) { memcpy(b.m_pData, bytes, strlen(bytes)); }

} // namespace

TEST(BufferCopy, CopyMemoryToBufferClampsWrapsAndGrows)
{
    const uint8_t src[] = {1, 2, 3, 4, 5};
    // One call with its expected results. A count of -1 takes the rest of the source, and end is
    // the offset behind the last byte written, or -1 when nothing was copied. In the case of many
    // laps, 9 bytes 1 2 3 4 5 1 2 3 4 go round a target of 4: the last four, 1 2 3 4, land on
    // offsets 1, 2, 3 and 0, and end is 9 % 4 = 1.
    struct Case {
        const char* name;
        eBuffer_Format kind;
        int srcOffset, count, dstOffset;
        bool grow, dstWrap, srcWrap;
        int end;
        const char* bytes; // the first 4 target bytes
        int size;
    } cases[] = {
        {"plain", eBuffer_Format_Fixed, 1, 2, 1, false, false, false, 3, "0 2 3 0", 4},
        {"cut at the target end", eBuffer_Format_Fixed, 0, -1, 2, false, false, false, 4, "0 0 1 2", 4},
        {"source offset clamped", eBuffer_Format_Fixed, 9, -1, 0, false, false, false, 1, "5 0 0 0", 4},
        {"offset past the target", eBuffer_Format_Fixed, 0, 1, 4, false, false, false, -1, "0 0 0 0", 4},
        {"destination wraps", eBuffer_Format_Wrap, 0, 3, 3, false, true, false, 2, "2 3 0 1", 4},
        {"source wraps", eBuffer_Format_Fixed, 4, 3, 0, false, false, true, 3, "5 1 2 0", 4},
        {"many laps keep the last", eBuffer_Format_Wrap, 0, 9, 0, false, true, true, 1, "4 1 2 3", 4},
        {"grow to fit", eBuffer_Format_Grow, 0, 5, 3, true, false, false, 8, "0 0 0 1", 8},
        {"negative destination is 0", eBuffer_Format_Fixed, 0, 1, -5, false, false, false, 1, "1 0 0 0", 4},
    };
    for (const Case& c : cases) {
        // Each case gets a new 4-byte buffer, since the expected bytes count on zeros wherever
        // nothing was copied.
        Buffer_Standard b(4, c.kind, 1);
        int end = IBuffer::CopyMemoryToBuffer(&b, src, 5, c.srcOffset, c.count, c.dstOffset, c.grow, c.dstWrap, c.srcWrap);
        EXPECT_EQ(end, c.end) << c.name;
        EXPECT_EQ(b.m_Size, c.size) << c.name;
        EXPECT_EQ(Bytes(b, 0, 4), c.bytes) << c.name;
    }
    Buffer_Standard b(4, eBuffer_Format_Fixed, 1);
    // An empty source gives -1 even though the target has room, the same result as a missing
    // target.
    EXPECT_EQ(IBuffer::CopyMemoryToBuffer(&b, src, 0, 0, 1, 0, false, false, false), -1);
    EXPECT_EQ(IBuffer::CopyMemoryToBuffer(nullptr, src, 5, 0, 1, 0, false, false, false), -1);
}

TEST(BufferCopy, CopyBetweenBuffers)
{
    Buffer_Standard source(4, eBuffer_Format_Wrap, 1);
    Put(source, "abcd");
    IBuffer empty; // size 0: grows
    // From offset 2 the four bytes are c, d and then a, b from the start. Placed at offset 1 they
    // need 1 + 4 = 5 bytes.
    source.Copy(2, 4, &empty, 1);
    EXPECT_EQ(empty.m_Size, 5);
    EXPECT_EQ(std::string((const char*)empty.m_pData + 1, 4), "cdab") << "the wrap source wraps";

    // A grow buffer copied into itself past its end keeps the source bytes intact.
    Buffer_Standard self(4, eBuffer_Format_Grow, 1);
    Put(self, "wxyz");
    // Source bytes 0 to 3 overlap target bytes 2 to 5. A plain forward copy would read bytes it
    // had just written and give "wxwxwx".
    self.Copy(0, 4, &self, 2);
    EXPECT_EQ(std::string((const char*)self.m_pData, 6), "wxwxyz");
}

TEST(BufferCopy, FillPlacesCopiesAtAlignedOffsetsOrByStride)
{
    Buffer_Standard b(12, eBuffer_Format_Fixed, 4);
    memset(b.m_pData, 0xEE, 12);
    KZRValue v = Num(7);
    // With stride 0 the copies go to multiples of the alignment: in the range 1 to 10 these are
    // offsets 4 and 8. The last argument clears the bytes of the range that no copy covers, while
    // bytes 0 and 11 lie outside and keep 238.
    b.Fill(1, 10, eBuffer_U8, &v, 0, true);
    EXPECT_EQ(Bytes(b, 0, 12), "238 0 0 0 7 0 0 0 7 0 0 238") << "copies at aligned offsets, gaps zeroed";

    memset(b.m_pData, 0xEE, 12);
    KZRValue s = Num(0x0201);
    // Stride 5 puts copies at 0, 5 and 10, and -1 extends the range to the end. Without the
    // clearing flag the gaps keep their old bytes.
    b.Fill(0, -1, eBuffer_U16, &s, 5, false);
    EXPECT_EQ(Bytes(b, 0, 12), "1 2 238 238 238 1 2 238 238 238 1 2");

    memset(b.m_pData, 0xEE, 12);
    KZRValue t = Str("abc");
    // Stride 2 leaves "ab" of each copy, at 0, 2 and 4. Byte 6 is the last of the range, too short
    // for another copy, and is cleared.
    b.Fill(0, 7, eBuffer_Text, &t, 2, true);
    EXPECT_EQ(Bytes(b, 0, 8), "97 98 97 98 97 98 0 238") << "at most stride bytes of each copy";

    KZRValue big = Num(1);
    b.Fill(12, 4, eBuffer_U8, &big, 0, true); // outside: nothing
    b.Fill(0, 4, eBuffer_F16, &big, 0, true); // not writable: nothing
    // 97 is the "a" of the text fill. The refused F16 fill had byte 0 in its range with clearing
    // on, so even a fill that only cleared would show here.
    EXPECT_EQ(b.m_pData[0], 97);

    Buffer_Standard wrap(6, eBuffer_Format_Wrap, 1);
    KZRValue x = Num(9);
    // Four bytes from offset 4 of 6 cover 4, 5, 0 and 1.
    wrap.Fill(4, 4, eBuffer_U8, &x, 0, false);
    EXPECT_EQ(Bytes(wrap, 0, 6), "9 9 0 0 9 9") << "the range wraps";
}

TEST(BufferCopy, RawBytes)
{
    Buffer_Standard fixed(4, eBuffer_Format_Fixed, 1);
    // Takes an item size and an item count, but the result is in bytes: 1 * 6 are asked for and 4
    // fit.
    EXPECT_EQ(fixed.Write("abcdef", 1, 6), 4) << "cut at the end";
    EXPECT_EQ(fixed.Write("x", 1, 1), 0);
    char out[8] = {};
    fixed.Seek(0, 0);
    // 2 * 3 = 6 bytes are asked for and 4 are left, so the result is 4. The zeros in out end the
    // string for the comparison.
    EXPECT_EQ(fixed.Read(out, 2, 3), 4);
    EXPECT_STREQ(out, "abcd");

    Buffer_Standard grow(2, eBuffer_Format_Grow, 1);
    EXPECT_EQ(grow.Write("abcdef", 2, 3), 6);
    EXPECT_EQ(grow.m_Size, 6);

    Buffer_Standard wrap(4, eBuffer_Format_Wrap, 1);
    wrap.Seek(0, 3);
    // From position 3, "1" goes to the last byte and "2" and "3" to offsets 0 and 1, which leaves
    // the position at 2.
    EXPECT_EQ(wrap.Write("123", 1, 3), 3);
    EXPECT_EQ(wrap.m_Position, 2);
    // The literal is split because "\01" would be read as a single octal escape. The length is
    // given because the text holds a zero byte.
    EXPECT_EQ(std::string((const char*)wrap.m_pData, 4), std::string("23\0" "1", 4));
}

TEST(BufferCopy, SaveAndLoadThroughTheSaveArea)
{
    UseTestSaveArea("buffercopy_");
    Buffer_Standard b(6, eBuffer_Format_Fixed, 1);
    Put(b, "hello!");
    EXPECT_TRUE(b.Save("all.bin", 0, -1));
    EXPECT_TRUE(b.Save("part.bin", 1, 3));
    // The offset -4 is raised to 0 and the count 100 cut to the 6 bytes there are, so the whole
    // buffer is saved.
    EXPECT_TRUE(b.Save("clamped.bin", -4, 100));

    int length;
    char* data = LoadSave::ReadSaveFile("part.bin", &length);
    EXPECT_EQ(std::string(data, length), "ell");
    // The block from ReadSaveFile belongs to the caller and goes back through MemoryManager.
    MemoryManager::Free(data);
    data = LoadSave::ReadSaveFile("clamped.bin", &length);
    EXPECT_EQ(std::string(data, length), "hello!");
    MemoryManager::Free(data);

    IBuffer loaded;
    EXPECT_TRUE(loaded.Load("all.bin", 0, -1, 0));
    EXPECT_EQ(std::string((const char*)loaded.m_pData, loaded.m_Size), "hello!");
    Buffer_Standard fixed(4, eBuffer_Format_Fixed, 1);
    // Reads 2 bytes from file offset 2 to buffer offset 1, so bytes 0 and 3 stay zero.
    EXPECT_TRUE(fixed.Load("all.bin", 2, 2, 1));
    EXPECT_EQ(std::string((const char*)fixed.m_pData, 4), std::string("\0ll\0", 4));
    EXPECT_FALSE(fixed.Load("missing.bin", 0, -1, 0));
    EXPECT_FALSE(fixed.Load("http://example.com/all.bin", 0, -1, 0));
    EXPECT_FALSE(fixed.Load(nullptr, 0, -1, 0));
}

TEST(BufferCopy, Base64AndDigests)
{
    Buffer_Standard b(3, eBuffer_Format_Fixed, 1);
    Put(b, "abc");
    KZRValue text;
    b.Base64encode(&text, 0, 2);
    EXPECT_EQ(TextOf(text), "YWI=");
    b.MD5(&text, 0, -1);
    EXPECT_EQ(TextOf(text), "900150983cd24fb0d6963f7d28e17f72");
    b.SHA1(&text, 0, -1);
    EXPECT_EQ(TextOf(text), "a9993e364706816aba3e25717850c26c9cd0d89d");

    Buffer_Standard wrap(3, eBuffer_Format_Wrap, 1);
    Put(wrap, "cab");
    // From offset 1 the bytes are a, b and then c from the start, so the digest must equal that of
    // "abc".
    wrap.MD5(&text, 1, 3);
    EXPECT_EQ(TextOf(text), "900150983cd24fb0d6963f7d28e17f72") << "a wrap range wraps";

    // Decoding copies only the decoded bytes: "YWI=" is 2 bytes, the rest stays.
    Buffer_Standard target(8, eBuffer_Format_Fixed, 1);
    memset(target.m_pData, 0xEE, 8);
    EXPECT_TRUE(target.Base64decode("YWI=", 1, -1));
    EXPECT_EQ(Bytes(target, 0, 5), "238 97 98 238 238");
    // Three bytes decoded to offset 6 of 8 leave room for two. The cut still counts as success.
    EXPECT_TRUE(target.Base64decode("YWJj", 6, -1));
    EXPECT_EQ(Bytes(target, 5, 3), "238 97 98") << "cut at the end of a fixed buffer";
    EXPECT_FALSE(target.Base64decode(nullptr, 0, -1));

    BufferFileHeader header;
    // "BUFF", version 1, three zero words.
    EXPECT_TRUE(IBuffer::GetBufferFileHeaderFromBase64("QlVGRgEAAAAAAAAAAAAAAAAAAAA=", &header));
    EXPECT_FALSE(IBuffer::GetBufferFileHeaderFromBase64("QlVGRgIAAAAAAAAAAAAAAAAAAAA=", &header)) << "version 2";
    // These 8 characters decode to 6 bytes, fewer than the 20 of the complete header above.
    EXPECT_FALSE(IBuffer::GetBufferFileHeaderFromBase64("QlVGRgEA", &header)) << "short";
}
