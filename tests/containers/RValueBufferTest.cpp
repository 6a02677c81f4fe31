// Values in buffers: the saved byte form of each kind, round trips, and corrupt input.
#include "containers/Buffer.h"
#include "core/ValueArray.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The bytes written for v, as hex pairs.
std::string Hex(const RValue& v)
{
    // After writing, the position equals the number of bytes written, so the loop stops there and
    // leaves out any spare room in the block.
    IBuffer b;
    v.Serialise(&b);
    std::string s;
    char pair[3];
    for (int i = 0; i < b.m_Position; ++i) {
        snprintf(pair, sizeof pair, "%02x", b.m_pData[i]);
        s += pair;
    }
    return s;
}

// Rewinds between writing and reading, because both use the buffer's one position. The value is
// returned even when the read failed, so callers that care must pass ok.
KZRValue RoundTrip(const RValue& v, bool* ok = nullptr)
{
    IBuffer b;
    v.Serialise(&b);
    b.Seek(0, 0);
    KZRValue back;
    bool read = back.DeSerialise(&b);
    if (ok)
        *ok = read;
    return back;
}

} // namespace

TEST(RValueBuffer, EachKindHasItsByteForm)
{
    // Each form starts with the kind as a 4-byte little-endian integer, followed by the payload.
    // Int32 -2 is therefore 07000000 and then feffffff.
    struct Case {
        const char* label;
        KZRValue value;
        const char* hex;
    } cases[] = {
        {"number 2.5: s32 0 then f64", Num(2.5), "00000000" "0000000000000440"},
        {"bool as f64", Bool(1), "0d000000" "000000000000f03f"},
        {"string with terminator", Str("ab"), "01000000" "616200"},
        {"int32", Int32(-2), "07000000" "feffffff"},
        {"int64 all 64 bits", Int64(-1), "0a000000" "ffffffffffffffff"},
        {"undefined: the kind alone", OfKind(KIND_UNDEFINED), "05000000"},
        {"unset: the kind alone", OfKind(KIND_UNSET), "ffffff00"},
        {"null array: no rows", OfKind(KIND_ARRAY), "02000000" "00000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(c.value), c.hex) << c.label;

    // Two rows: [1, "x"] and [].
    KZRValue a;
    KZRValue one = Num(1), x = Str("x");
    SET_RValue(&a, &one, 0);
    SET_RValue(&a, &x, 1);
    KZRValue nothing = OfKind(KIND_UNDEFINED);
    // Writing one step of ARRAY_INDEX_ROW further on creates row 1 with a cell in it; the length
    // is then set to 0 by hand to get a row that exists but is empty.
    SET_RValue(&a, &nothing, ARRAY_INDEX_ROW);
    a.pRefArray->m_pRows[1].length = 0; // an empty second row
    // In order: kind 2, two rows, row 0 with two cells, kind 0 with 1.0, kind 1 with "x" and its
    // terminator, then row 1 with zero cells.
    EXPECT_EQ(Hex(a), "02000000" "02000000" "02000000" "00000000" "000000000000f03f" "01000000" "7800" "00000000");
}

TEST(RValueBuffer, RoundTripsKeepKindAndPayload)
{
    EXPECT_EQ(RoundTrip(Int64(-1)).v64, -1);
    EXPECT_EQ(RoundTrip(Int64(-1)).kind, KIND_INT64);
    EXPECT_EQ(RoundTrip(OfKind(KIND_UNSET)).kind, KIND_UNSET);
    EXPECT_EQ(RoundTrip(OfKind(KIND_UNDEFINED)).kind, KIND_UNDEFINED);
    EXPECT_EQ(TextOf(RoundTrip(Str("héllo"))), "héllo");
    EXPECT_EQ(RoundTrip(Bool(1)).kind, KIND_BOOL);

    // An object comes back as a null object.
    KZRValue obj = OfKind(KIND_OBJECT);
    // Any non-null address will do; it only makes the null after the round trip meaningful.
    obj.ptr = &obj;
    KZRValue back = RoundTrip(obj);
    EXPECT_EQ(back.kind, KIND_OBJECT);
    EXPECT_EQ(back.ptr, nullptr);

    // A pointer keeps all 64 bits, and never owns what it names once read back.
    KZRValue p;
    RV_SetPtr(&p, (void*)0x123456789abcdef0ull);
    KZRValue q;
    // The flag is set beforehand so that the later check proves reading clears it.
    q.flags = ERV_Owned;
    IBuffer b;
    p.Serialise(&b);
    b.Seek(0, 0);
    q.kind = KIND_UNDEFINED;
    ASSERT_TRUE(q.DeSerialise(&b));
    EXPECT_EQ(q.kind, KIND_PTR);
    EXPECT_EQ(q.ptr, (void*)0x123456789abcdef0ull);
    EXPECT_EQ(q.flags & ERV_Owned, 0);
    // The address is made up and must not be followed, so q is emptied before it goes out of
    // scope.
    q.kind = KIND_UNDEFINED;

    KZRValue a;
    KZRValue s = Str("deep");
    // The index means row 3, cell 2. Setting it in an empty value also creates the rows before it,
    // hence the row count of 4.
    SET_RValue(&a, &s, 3 * ARRAY_INDEX_ROW + 2);
    bool ok;
    KZRValue c = RoundTrip(a, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.pRefArray->m_rowCount, 4);
    EXPECT_EQ(TextOf(c.pRefArray->m_pRows[3].items[2]), "deep");
    // The owner has to be c itself, not the local value that RoundTrip read into.
    EXPECT_EQ(c.pRefArray->m_pOwner, &c) << "the read array is owned by the value";
}

TEST(RValueBuffer, CorruptInputFailsWithoutReadingOutside)
{
    // The lengths are given explicitly because the bytes contain zeros, which would end a plain
    // literal early. The oversized counts are 0x7fffffff rows and 0x00100000 cells with no data
    // behind them, so a reader that trusted them would run far past the end.
    struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"kind cut short", std::string("\x00\x00", 2)},
        {"number without payload", std::string("\x00\x00\x00\x00\x01", 5)},
        {"string without terminator", std::string("\x01\x00\x00\x00", 4)},
        {"rows beyond the data", std::string("\x02\x00\x00\x00\xff\xff\xff\x7f", 8)},
        {"negative rows", std::string("\x02\x00\x00\x00\xff\xff\xff\xff", 8)},
        {"cells beyond the data", std::string("\x02\x00\x00\x00\x01\x00\x00\x00\x00\x00\x10\x00", 12)},
        {"int64 cut short", std::string("\x0a\x00\x00\x00\x01\x02", 6)},
    };
    for (const Case& c : cases) {
        // An exact-size block: any read past it is caught by the sanitizer.
        uint8_t* block = (uint8_t*)malloc(c.bytes.size() + 1);
        memcpy(block, c.bytes.data(), c.bytes.size());
        Buffer_Standard b(block, (int)c.bytes.size(), eBuffer_Format_Fixed, 1, false);
        KZRValue v;
        EXPECT_FALSE(v.DeSerialise(&b)) << c.label;
        free(block);
    }

    // Nesting deeper than the reader accepts is refused, and the writer cuts it there.
    IBuffer deep;
    KZRValue arrayKind = Num(KIND_ARRAY), one = Num(1);
    // Each pass writes an array header of 12 bytes: the kind, one row, one cell. The next pass's
    // header is that cell, so every pass nests one level deeper.
    for (int i = 0; i < 300; ++i) {
        deep.Write(eBuffer_S32, &arrayKind);
        deep.Write(eBuffer_S32, &one);
        deep.Write(eBuffer_S32, &one);
    }
    deep.Seek(0, 0);
    KZRValue v;
    EXPECT_FALSE(v.DeSerialise(&deep));

    KZRValue nested = Num(0);
    // Each pass wraps the previous value as cell 0 of a new array, giving 300 levels around the
    // number 0.
    for (int i = 0; i < 300; ++i) {
        KZRValue outer;
        SET_RValue(&outer, &nested, 0);
        nested = outer;
    }
    bool ok;
    // Only success is checked: the levels beyond the writer's limit are lost, but what it writes
    // must be something the reader accepts.
    RoundTrip(nested, &ok);
    EXPECT_TRUE(ok);
}
