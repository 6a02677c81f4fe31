// Bytecode-mode chunks: code entries at format 15 (relative bytecode offsets, shared
// bytecode) and 14 (inline bytecode), variable and function reference chains
// through the operand words, the local-names block, and the string table order.
#include "DataFileView.h"
#include "FullDescription.h"

namespace
{
// These tests build the full description and read the code, variable and function chunks back from
// the raw bytes. The layout map gives the chunk starts, and everything inside a chunk is reached
// by byte arithmetic or by the offsets stored in the file. Reference chains are followed from the
// first instruction listed in an entry, through its operand word, to the next instruction. The
// tests at the end build small descriptions of their own, because they need format 14 or an empty
// function list.
class CodeChunk : public testing::Test
{
protected:
    void SetUp() override { bytes = BuildOrFail(kFullDescription, &layout); }

    // Absolute start of entry i's bytecode (format 15).
    uint32_t Bytecode(uint32_t entry) const
    {
        // The stored word is a distance from the field's own position, so the field's offset is
        // added back. A name missing from the layout gives 0.
        const SDataBuilderField* f = DataBuilder_FindField(layout, "CODE[" + std::to_string(entry) + "].bytecode");
        return f ? f->offset + file.U32(f->offset) : 0;
    }

    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes;
    // Holds a reference to bytes, so it must be declared after bytes, and it sees what SetUp
    // assigns later.
    CDataFileView file{bytes};
};

TEST_F(CodeChunk, EntriesAtVersion15)
{
    uint32_t c = file.Body(layout, "CODE");
    ASSERT_EQ(file.U32(c), 3u);
    uint32_t e0 = file.U32(c + 4), e1 = file.U32(c + 8), e2 = file.U32(c + 12);
    EXPECT_EQ(file.Text(file.U32(e0)), "c0");
    ExpectWords(file, e0, {{4, 20}, {8, 0}, {16, 0}}, "c0");
    // Byte 8 packs two 16-bit counts: 0x00010002 is 2 locals in the low half and 1 argument in the
    // high half.
    ExpectWords(file, e1, {{4, 20}, {8, 0x00010002}, {16, 0}}, "c1: locals 2, arguments 1");
    ExpectWords(file, e2, {{4, 12}, {16, 1}}, "c2 shares c1 from byte 8");
    // The offset at byte 12 counts from its own position.
    EXPECT_EQ(Bytecode(0), e0 + 12 + file.U32(e0 + 12));
    // c2 starts 8 bytes into c1 and is 12 bytes long, so both end at byte 20 of the same bytecode.
    EXPECT_EQ(Bytecode(2), Bytecode(1) + 8);
    EXPECT_EQ(file.U32(Bytecode(0)), 0xA0000005u);
    EXPECT_EQ(file.U32(Bytecode(1) + 8), 0x55000000u);
}

TEST_F(CodeChunk, VariableChainPatchesLow28BitsWithByteDistances)
{
    uint32_t v = file.Body(layout, "VARI");
    ExpectWords(file, v, {{0, 1}, {4, 2}, {8, 0}}, "VARI header");
    EXPECT_EQ(file.Text(file.U32(v + 12)), "score");
    ExpectWords(file, v + 12, {{4, uint32_t(-5)}, {8, 0}, {12, 2}}, "VARI entry");
    // The entry starts at v + 12 and its fifth word is the first reference, so 12 + 16 = 28.
    uint32_t first = file.U32(v + 28);
    EXPECT_EQ(first, Bytecode(0));
    // The first operand holds the distance to the second instruction, keeping its top 4 bits.
    uint32_t second = Bytecode(1) + 8;
    // Distances run from instruction to instruction, although they are stored in the operand 4
    // bytes further on.
    EXPECT_EQ(file.U32(first + 4), 0xA0000000u | (second - first));
    EXPECT_EQ(file.U32(second + 4), 0xA0000000u) << "last reference: distance 0";
    EXPECT_EQ(file.U32(v - 4), 32u) << "header and one 20-byte entry";
}

TEST_F(CodeChunk, FunctionChainReplacesWholeWordsAndMayGoBackwards)
{
    uint32_t fn = file.Body(layout, "FUNC");
    EXPECT_EQ(file.U32(fn), 1u);
    EXPECT_EQ(file.Text(file.U32(fn + 4)), "show_debug_message");
    EXPECT_EQ(file.U32(fn + 8), 2u);
    uint32_t first = file.U32(fn + 12);
    EXPECT_EQ(first, Bytecode(1));
    uint32_t second = Bytecode(0) + 8;
    // The unsigned subtraction wraps and the cast restores the sign. If c1 started right after
    // c0's 20 bytes, the distance would be 8 - 20 = -12.
    EXPECT_EQ(file.S32(first + 4), static_cast<int32_t>(second - first));
    EXPECT_LT(file.S32(first + 4), 0);
    EXPECT_EQ(file.U32(second + 4), 0u);
    // Local-names block right after the entries.
    ExpectWords(file, fn + 16, {{0, 1}, {4, 2}, {12, 0}, {20, 1}}, "locals block");
    EXPECT_EQ(file.Text(file.U32(fn + 24)), "c1");
    EXPECT_EQ(file.Text(file.U32(fn + 32)), "i");
    EXPECT_EQ(file.Text(file.U32(fn + 40)), "j");
    // 4 bytes of count, a 12-byte entry and 28 bytes of local names make 44.
    EXPECT_EQ(file.U32(fn - 4), 44u);
}

TEST(CodeChunkVersion14, InlineBytecodeAndOldChains)
{
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildOrFail(R"({"header": {"projectName": "p", "formatVersion": 14},
        "code": [{"name": "c0", "bytecode": ["0x84000000", "0xE0000000", "0x84000000", "0xE0000000"]}],
        "variables": {"entries": [{"name": "x", "references": [{"code": 0, "at": 0}, {"code": 0, "at": 8}]}]},
        "functions": {"entries": [{"name": "f"}]}})",
                                             &layout);
    CDataFileView file(bytes);
    uint32_t c = file.Body(layout, "CODE");
    uint32_t e0 = file.U32(c + 4);
    EXPECT_EQ(file.U32(e0 + 4), 16u);
    EXPECT_EQ(file.U32(e0 + 8), 0x84000000u) << "bytecode inline at byte 8";
    // 29-bit distances before format 15: the top 3 bits stay.
    EXPECT_EQ(file.U32(e0 + 12), 0xE0000000u | 8u);
    EXPECT_EQ(file.U32(e0 + 20), 0xE0000000u);
    uint32_t v = file.Body(layout, "VARI");
    EXPECT_EQ(file.U32(v - 4), 12u) << "one 12-byte entry, no header";
    EXPECT_EQ(file.Text(file.U32(v)), "x");
    ExpectWords(file, v, {{4, 2}, {8, e0 + 8}}, "old VARI entry");
    uint32_t fn = file.Body(layout, "FUNC");
    EXPECT_EQ(file.U32(fn - 4), 12u) << "no count, no local-names block";
    ExpectWords(file, fn, {{4, 0}, {8, 0}}, "old FUNC entry without references");
}

TEST(CodeChunkVersion15, EmptyFunctionsStillWriteTheLocalNamesBlock)
{
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildOrFail(R"({"header": {"projectName": "p"}, "functions": {"entries": []}})", &layout);
    CDataFileView file(bytes);
    uint32_t fn = file.Body(layout, "FUNC");
    // Two zero counts of 4 bytes each; a reader that expects the block still finds its count.
    EXPECT_EQ(file.U32(fn - 4), 8u);
    ExpectWords(file, fn, {{0, 0}, {4, 0}}, "count 0, locals 0");
}
} // namespace
