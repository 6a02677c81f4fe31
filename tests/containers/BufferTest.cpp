// Byte buffers: typed reads and writes with alignment, wrap and growth, Peek, Poke, Seek,
// Resize and the fast kind.
#include "containers/Buffer.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Returns the code of Write: 0 when stored, -1 for a type that cannot be written, -2 when there is
// no room and -4 when a fast buffer is given another type than U8.
int WriteNum(IBuffer& b, eBuffer_Type type, double d)
{
    KZRValue v = Num(d);
    return b.Write(type, &v);
}

int WriteStr(IBuffer& b, eBuffer_Type type, const char* text)
{
    KZRValue v = Str(text);
    return b.Write(type, &v);
}

// Returns the value even when the read fails, because what a failed read leaves in it is tested
// too. The code itself goes to result if one is given.
KZRValue ReadAs(IBuffer& b, eBuffer_Type type, int* result = nullptr)
{
    KZRValue v;
    int r = b.Read(type, &v);
    if (result)
        *result = r;
    return v;
}

// Checks no bounds, so the range must lie within the buffer.
std::string Bytes(const IBuffer& b, int from, int count)
{
    std::string s;
    for (int i = from; i < from + count; ++i)
        s += std::to_string(b.m_pData[i]) + (i + 1 < from + count ? " " : "");
    return s;
}

} // namespace

TEST(Buffer, AlignmentPadsBeforeEachTypedAccess)
{
    Buffer_Standard b(16, eBuffer_Format_Fixed, 4);
    memset(b.m_pData, 0xEE, 16);
    EXPECT_EQ(WriteNum(b, eBuffer_U8, 7), 0);
    // The position is 1 after the byte and is moved up to 4, so the value takes bytes 4 to 7. In
    // two's complement, low byte first, -2 is 254 255 255 255.
    EXPECT_EQ(WriteNum(b, eBuffer_S32, -2), 0);
    EXPECT_EQ(b.m_Position, 8);
    EXPECT_EQ(Bytes(b, 0, 8), "7 238 238 238 254 255 255 255") << "offsets 1 to 3 untouched";

    b.Seek(0, 0);
    EXPECT_EQ(ReadAs(b, eBuffer_U8).val, 7);
    EXPECT_EQ(ReadAs(b, eBuffer_S32).val, -2) << "the read is aligned the same way";
}

TEST(Buffer, WrapBufferKeepsAlignmentAcrossTheWrap)
{
    Buffer_Standard b(10, eBuffer_Format_Wrap, 4);
    // Each value repeats one byte, 1, 2 or 3, so the dump shows where its parts went.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WriteNum(b, eBuffer_S32, 0x01010101 * (i + 1)), 0);
    // The third value wrapped: bytes 8, 9, then 0, 1.
    EXPECT_EQ(b.m_Position, 2);
    EXPECT_EQ(Bytes(b, 0, 10), "3 3 1 1 2 2 2 2 3 3");
    // Alignment counts on through the wrap. Position 2 stands for 10 + 2 = 12, already a multiple
    // of 4, so the byte goes to 2. The next position, 13, is moved up to 16, which is offset 6.
    EXPECT_EQ(WriteNum(b, eBuffer_U8, 9), 0);
    EXPECT_EQ(b.m_Position, 3) << "after the wrap the next aligned position is 2";
    EXPECT_EQ(WriteNum(b, eBuffer_U8, 8), 0);
    EXPECT_EQ(b.m_Position, 7) << "then 6";
    EXPECT_EQ(b.m_pData[2], 9);
    EXPECT_EQ(b.m_pData[6], 8);
}

TEST(Buffer, FixedRefusesWhatDoesNotFitAndGrowDoubles)
{
    Buffer_Standard fixed(3, eBuffer_Format_Fixed, 1);
    EXPECT_EQ(WriteNum(fixed, eBuffer_S32, -1), -2);
    EXPECT_EQ(fixed.m_Position, 0);
    EXPECT_EQ(Bytes(fixed, 0, 3), "0 0 0") << "nothing written";

    Buffer_Standard grow(3, eBuffer_Format_Grow, 1);
    // Four bytes do not fit in 3, so the size doubles to 6. A size of 0 cannot grow by doubling,
    // which is why the empty buffer below is handled differently.
    EXPECT_EQ(WriteNum(grow, eBuffer_S32, 123456), 0);
    EXPECT_EQ(grow.m_Size, 6);
    grow.Seek(0, 0);
    EXPECT_EQ(ReadAs(grow, eBuffer_S32).val, 123456);

    IBuffer empty; // a grow buffer of size 0 becomes exactly what the value needs
    EXPECT_EQ(WriteNum(empty, eBuffer_F64, 1.5), 0);
    EXPECT_EQ(empty.m_Size, 8);
    EXPECT_EQ(empty.m_Alignment, 1);
}

TEST(Buffer, EachTypeEncodesAndDecodes)
{
    // A number, its encoded size and what comes back. Integers keep their low bits: 300 - 256 = 44
    // and 70000 - 65536 = 4464. Fractions are cut towards zero, so -7.9 gives -7, and bool turns 5
    // into 1.
    struct Case {
        eBuffer_Type type;
        double written;
        int bytes;
        double read;
    } cases[] = {
        {eBuffer_U8, 300, 1, 44},           {eBuffer_S8, 255, 1, -1},
        {eBuffer_U16, 70000, 2, 4464},      {eBuffer_S16, 65535, 2, -1},
        {eBuffer_U32, -1, 4, 4294967295.0}, {eBuffer_S32, -7.9, 4, -7},
        {eBuffer_F32, 0.1, 4, (double)0.1f}, {eBuffer_F64, 0.1, 8, 0.1},
        {eBuffer_Bool, 5, 1, 1},
    };
    for (const Case& c : cases) {
        Buffer_Standard b(8, eBuffer_Format_Fixed, 1);
        EXPECT_EQ(WriteNum(b, c.type, c.written), 0) << c.type;
        EXPECT_EQ(b.m_Position, c.bytes) << c.type;
        EXPECT_EQ(IBuffer::SizeOf(c.type), c.bytes) << c.type;
        b.Seek(0, 0);
        KZRValue v = ReadAs(b, c.type);
        EXPECT_EQ(v.kind, KIND_NUMBER) << c.type;
        EXPECT_EQ(v.val, c.read) << c.type;
    }

    Buffer_Standard b(16, eBuffer_Format_Fixed, 1);
    KZRValue big = Int64(-1);
    EXPECT_EQ(b.Write(eBuffer_U64, &big), 0);
    b.Seek(0, 0);
    KZRValue back = ReadAs(b, eBuffer_U64);
    // The other types above come back as plain numbers. U64 has its own kind, since a double
    // cannot hold all 64-bit integers exactly, and its bits read back as signed.
    EXPECT_EQ(back.kind, KIND_INT64);
    EXPECT_EQ(back.v64, -1);

    // f16 can neither be written nor read; a read still consumes its two bytes.
    EXPECT_EQ(WriteNum(b, eBuffer_F16, 1), -1);
    b.Seek(0, 0);
    int r;
    KZRValue half = ReadAs(b, eBuffer_F16, &r);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(half.val, 0);
    EXPECT_EQ(b.m_Position, 2);
    EXPECT_EQ(WriteNum(b, (eBuffer_Type)99, 1), -1);
    EXPECT_EQ(IBuffer::SizeOf((eBuffer_Type)99), 0);
}

TEST(Buffer, StringsAndText)
{
    Buffer_Standard b(16, eBuffer_Format_Fixed, 1);
    // The string takes its terminator along, 2 + 1 = 3 bytes, while the text below adds only its 2
    // characters. The zero byte written after it is what ends the text on reading.
    EXPECT_EQ(WriteStr(b, eBuffer_String, "ab"), 0);
    EXPECT_EQ(b.m_Position, 3);
    EXPECT_EQ(WriteStr(b, eBuffer_Text, "cd"), 0);
    EXPECT_EQ(b.m_Position, 5);
    EXPECT_EQ(WriteNum(b, eBuffer_U8, 0), 0);
    EXPECT_EQ(WriteStr(b, eBuffer_Text, "e"), 0);

    b.Seek(0, 0);
    EXPECT_EQ(TextOf(ReadAs(b, eBuffer_String)), "ab");
    EXPECT_EQ(TextOf(ReadAs(b, eBuffer_Text)), "cd") << "text reads up to the next zero byte";
    EXPECT_EQ(b.m_Position, 6) << "and skips one byte more";
    EXPECT_EQ(TextOf(ReadAs(b, eBuffer_Text)), "e");

    KZRValue nullText;
    KZSetString(&nullText, (const char*)nullptr);
    EXPECT_EQ(b.Write(eBuffer_String, &nullText), -1) << "a null string is not written";

    // A text without terminator ends at the used size, never past the block.
    Buffer_Standard raw(4, eBuffer_Format_Fixed, 1);
    memcpy(raw.m_pData, "wxyz", 4);
    EXPECT_EQ(TextOf(ReadAs(raw, eBuffer_String)), "wxyz");

    EXPECT_EQ(b.Write(nullptr), 0) << "a null C string writes an empty string";
}

TEST(Buffer, ReadingPastTheEndGivesMinusThree)
{
    Buffer_Standard b(4, eBuffer_Format_Fixed, 1);
    b.Seek(0, 2);
    int r;
    KZRValue v = ReadAs(b, eBuffer_S32, &r);
    EXPECT_EQ(r, -1);
    // The value is set to -3, which a valid S32 could hold as well, so only the return code tells
    // a failure for certain.
    EXPECT_EQ(v.val, -3);
    b.Seek(0, 4);
    EXPECT_EQ(ReadAs(b, eBuffer_U8, &r).val, -3);
    EXPECT_EQ(ReadAs(b, eBuffer_String, &r).val, -3);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(b.ReadString(), nullptr);
}

TEST(Buffer, Seek)
{
    Buffer_Standard b(10, eBuffer_Format_Fixed, 1);
    EXPECT_EQ(b.Seek(2, 0), 10);
    // Base 2 counts back from the end: 10 - 30 is below 0 and is raised to 0.
    EXPECT_EQ(b.Seek(2, 30), 0);
    // A position past the end is kept, so it is the write after it that has to be refused.
    EXPECT_EQ(b.Seek(0, 100), 100) << "no base clamps to the size";
    EXPECT_EQ(WriteNum(b, eBuffer_U8, 1), -2);
    EXPECT_EQ(b.Seek(1, -500), 0) << "relative seeks clamp at 0";
    EXPECT_EQ(b.Seek(7, 5), 0) << "unknown base";

    Buffer_Standard wrap(10, eBuffer_Format_Wrap, 4);
    EXPECT_EQ(wrap.Seek(1, -3), 7);
    // Position 7 stands for -3 here. The wrap offset keeps the alignment: 7 + 2 = 9 and -3 both
    // leave 1 when divided by 4. Seeking 5 forward wraps back to 2 and the offset returns to 0.
    EXPECT_EQ(wrap.m_WrapOffset, 2);
    EXPECT_EQ(wrap.Seek(1, 5), 2);
    EXPECT_EQ(wrap.m_WrapOffset, 0);
    // A far position is reduced arithmetically, not one lap at a time.
    EXPECT_EQ(wrap.Seek(1, INT32_MAX - 10), (INT32_MAX - 10 + 2) % 10);
    EXPECT_EQ(WriteNum(wrap, eBuffer_U8, 1), 0);
}

TEST(Buffer, PeekAndPoke)
{
    Buffer_Standard b(8, eBuffer_Format_Fixed, 4);
    KZRValue v = Num(513);
    // Writes at exactly offset 1 despite the alignment of 4, and leaves the position alone.
    b.Poke(1, eBuffer_U16, &v);
    EXPECT_EQ(b.m_Position, 0);
    EXPECT_EQ(Bytes(b, 0, 4), "0 1 2 0") << "no alignment for Poke";
    KZRValue out = Num(42);
    b.Peek(1, eBuffer_U16, &out);
    EXPECT_EQ(out.val, 513);
    // 42 is put back before the failing peeks, so an untouched value can be told from a stored
    // one.
    out = Num(42);
    b.Peek(7, eBuffer_U16, &out);
    EXPECT_EQ(out.val, 42) << "out of range leaves the value";
    b.Peek(-1, eBuffer_U8, &out);
    EXPECT_EQ(out.val, 42);
    b.Peek(0, eBuffer_String, &out);
    EXPECT_EQ(out.val, 0) << "strings peek as 0";
    b.Poke(7, eBuffer_U16, &v);
    EXPECT_EQ(b.m_pData[7], 0) << "nothing poked past the end";

    KZRValue s = Str("hey");
    b.Poke(4, eBuffer_String, &s);
    // The three letters and their terminator fill bytes 4 to 7 exactly. This conversion relies on
    // the terminator being written.
    EXPECT_EQ(std::string((const char*)b.m_pData + 4), "hey");

    Buffer_Standard wrap(4, eBuffer_Format_Wrap, 1);
    KZRValue w = Num(0x04030201);
    // 6 % 4 = 2, so bytes 1 and 2 go to offsets 2 and 3, and bytes 3 and 4 to offsets 0 and 1.
    wrap.Poke(6, eBuffer_S32, &w);
    EXPECT_EQ(Bytes(wrap, 0, 4), "3 4 1 2") << "offset taken modulo the size, bytes wrap";
    wrap.Peek(6, eBuffer_S32, &out);
    EXPECT_EQ(out.val, 0x04030201);
}

TEST(Buffer, ResizeKeepsBytesAndResetsAPositionPastTheEnd)
{
    Buffer_Standard b(8, eBuffer_Format_Fixed, 8);
    WriteNum(b, eBuffer_F64, 2.5);
    EXPECT_TRUE(b.Resize(16));
    EXPECT_EQ(b.m_Position, 8);
    b.Seek(0, 0);
    EXPECT_EQ(ReadAs(b, eBuffer_F64).val, 2.5);
    EXPECT_EQ((uintptr_t)b.m_pData % 8, 0u);
    // The position is 8 after the read, past the new end at 4. It goes back to 0 and not to the
    // end, and the used size is cut as well.
    EXPECT_TRUE(b.Resize(4));
    EXPECT_EQ(b.m_Position, 0);
    EXPECT_EQ(b.m_UsedSize, 4);
    // A negative size is refused and the buffer stays as it was.
    EXPECT_FALSE(b.Resize(-1));
    EXPECT_EQ(b.m_Size, 4);

    Buffer_Standard wrap(4, eBuffer_Format_Wrap, 1);
    EXPECT_TRUE(wrap.Resize(0));
    EXPECT_EQ(WriteNum(wrap, eBuffer_U8, 1), -2) << "an empty wrap buffer has no room";
    KZRValue out;
    EXPECT_EQ(wrap.Read(eBuffer_U8, &out), -1);
}

TEST(Buffer, AlignmentsArePowersOfTwoUpTo1024)
{
    // Pairs of requested and resulting alignment: raised to at least 1, rounded up to a power of
    // two and limited to 1024.
    const int cases[][2] = {{-5, 1}, {0, 1}, {1, 1}, {3, 4}, {600, 1024}, {1024, 1024}, {5000, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(IBuffer::GetPOW2Alignment(c[0]), c[1]) << c[0];
    for (int a : {512, 1024}) {
        Buffer_Standard b(3, eBuffer_Format_Fixed, a);
        // The address of the block itself must be aligned, not just the offsets in it.
        EXPECT_EQ((uintptr_t)b.m_pData % a, 0u);
        EXPECT_EQ(b.m_Alignment, a);
    }
}

TEST(Buffer, FastKindIsBytesOnly)
{
    // The alignment 4 is passed but has no effect: the two bytes go to offsets 0 and 1.
    Buffer_Fast b(2, eBuffer_Format_Fast, 4);
    EXPECT_EQ(WriteNum(b, eBuffer_S32, 1), -4);
    // Only the low byte is kept, 258 - 256 = 2.
    EXPECT_EQ(WriteNum(b, eBuffer_U8, 258), 0);
    EXPECT_EQ(WriteNum(b, eBuffer_U8, 3), 0);
    EXPECT_EQ(b.m_Position, 2) << "no alignment";
    EXPECT_EQ(WriteNum(b, eBuffer_U8, 4), -2);
    b.Seek(0, 0);
    EXPECT_EQ(ReadAs(b, eBuffer_U8).val, 2);
    int r;
    ReadAs(b, eBuffer_S8, &r);
    // S8 is refused although it is also one byte wide, so the type decides and not the size.
    EXPECT_EQ(r, -4);
    KZRValue out = Num(9);
    b.Peek(2, eBuffer_U8, &out);
    // Out of range, the fast kind stores 0, where the standard kind leaves the value alone.
    EXPECT_EQ(out.val, 0);
    b.Peek(1, eBuffer_U8, &out);
    EXPECT_EQ(out.val, 3);
    KZRValue v = Num(7);
    b.Poke(1, eBuffer_U16, &v);
    // A poke of another type than U8 writes nothing, so the 3 from before is still there.
    EXPECT_EQ(b.m_pData[1], 3);
}
