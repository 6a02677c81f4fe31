// The bytecode format: instruction lengths, the handlers the pre-decoding chooses, the slot
// sizes and the emitter's encoding.
#include "vm/VMBuffer.h"
#include "vm/VMHandlers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A block over the words written (the emitter's own bytes).
struct SBlock {
    // Only the pointer is copied, not the bytes, so the writer must outlive any use of the block.
    // The size covers what has been written, not the writer's capacity.
    explicit SBlock(const VMWriteBuffer& w)
    {
        buffer.m_pBuffer = w.m_pBuffer;
        buffer.m_size = (int32_t)(w.m_pWrite - w.m_pBuffer);
    }
    VMBuffer buffer;
};

// Runs each instruction, followed by an exit, through the conversion, and checks the two tables it
// makes as well as the length worked out from the first word alone.
TEST(BytecodeFormat, PredecodingChoosesTheHandlerAndLengthOfEachWord)
{
    struct SCase {
        std::vector<uint32_t> words; // the instruction and its operand
        PFN_VMInstruction handler;
        // In bytes, with the operand words included.
        int length;
    };
    // The call's operand picks its handler: 5 and -3 go to the library, 100003 to DoCallQSL, and
    // 499999 and 500000 to DoCall. With type 5 in the word, 100003 goes to DoCall too. A double
    // push has a two-word operand, hence 12 bytes. The branch jumps one word ahead, onto the exit
    // added below.
    const SCase cases[] = {
        {{0x4555FFF9u, 100003}, DoPopLocalVariable, 8},
        {{0x0555FFF9u}, DoPop, 4},
        {{0x07520000u}, DoConvIntToVariable, 4},
        {{0x07520100u}, DoConv, 4}, // a mode in bits 8-11 keeps the general conversion
        {{0x59020002u, 5}, DoCallLibrary, 8},
        {{0x59020002u, (uint32_t)-3}, DoCallLibrary, 8},
        {{0x59020002u, 100003}, DoCallQSL, 8},
        {{0x59020002u, 499999}, DoCall, 8},
        {{0x59020002u, 500000}, DoCall, 8},
        {{0x59050002u, 100003}, DoCall, 8}, // a callee value on the stack
        {{0xFFFF0000u}, DoPopNull, 4},     // a break word: type 15 has no operand bytes
        {{0x40000000u, 0, 0x40140000u}, DoPush, 12},
        {{0x16000001u}, DoBranch, 4},
    };
    for (const SCase& c : cases) {
        VMWriteBuffer w(4);
        for (uint32_t word : c.words)
            w.Add(1, word);
        w.Add(1, 0x1D000000u); // exit: the next instruction starts after the first one
        SBlock b(w);
        ASSERT_TRUE(b.buffer.convertBuffer()) << std::hex << c.words[0] << " " << b.buffer.m_pCheckError;
        EXPECT_EQ(b.buffer.m_pConvertedBuffer[0], c.handler) << std::hex << c.words[0];
        EXPECT_EQ(b.buffer.m_pConvertedBuffer[1], DoExit) << std::hex << c.words[0];
        // The handler table has one entry for each instruction, while the jump table is indexed by
        // word position and gives the instruction's number. After a 12-byte push, entry 3 must be
        // 1.
        EXPECT_EQ(b.buffer.m_pJumpBuffer[c.length / 4], 1) << std::hex << c.words[0];
        EXPECT_EQ(VM_InstructionLength(c.words[0]), (uint32_t)c.length);
    }
}

// Even with nothing to convert, both tables exist, so reading their first entry is valid and gives
// a null handler.
TEST(BytecodeFormat, AnEmptyBlockGetsOneEntryTables)
{
    VMBuffer b;
    ASSERT_TRUE(b.convertBuffer());
    ASSERT_NE(b.m_pConvertedBuffer, nullptr);
    ASSERT_NE(b.m_pJumpBuffer, nullptr);
    EXPECT_EQ(b.m_pConvertedBuffer[0], nullptr);
    EXPECT_EQ(b.m_pJumpBuffer[0], 0);
}

TEST(BytecodeFormat, SlotSizesAndTheEmittersEncoding)
{
    // Bytes by type number, 0 to 6; a variable (5) takes 16.
    const int sizes[] = {8, 4, 4, 8, 4, 16, 8};
    for (int t = 0; t <= 6; ++t)
        EXPECT_EQ(ParamSizeOnStack(t), sizes[t]) << t;
    EXPECT_EQ(ParamSizeOnStack(7), 0);
    EXPECT_EQ(ParamSizeOnStack(-1), 0);
    EXPECT_EQ(ParamSize(7), 0);
    // The raw table holds 4 for type 7 although ParamSize gives 0, so the two cannot be swapped
    // for each other.
    EXPECT_EQ(g_paramSize[7], 4);

    VMWriteBuffer w(4);
    w.AddVal(1.5f);
    w.AddVal(2.0);
    w.AddVal(-2LL);
    w.AddVal(true);
    std::vector<uint32_t> words((const uint32_t*)w.m_pBuffer, (const uint32_t*)w.m_pWrite);
    // Values of 8 bytes go low word first and without padding, so the double starts right after
    // the single float word. A bool fills a whole word.
    EXPECT_EQ(words, (std::vector<uint32_t>{0x3FC00000u, 0, 0x40000000u, 0xFFFFFFFEu, 0xFFFFFFFFu, 1}));
    EXPECT_GE(w.m_size, 24) << "the block doubled as it filled";
}

// The check returns the reason and sets the byte position of the instruction at fault, not that of
// its operand or target.
TEST(BytecodeFormat, UnsoundBlocksAreRefusedNamingTheByte)
{
    struct SCase {
        std::vector<uint32_t> words;
        uint32_t at;
        const char* why;
    };
    // Jumps count in words from the jump itself, with a signed 23-bit offset. In the case reported
    // at byte 8, the jump at word 2 goes back by one and lands on the 5, which is inside the block
    // but is the operand of the push before it.
    const SCase cases[] = {
        {{0x1D000000u, 0x45550000u}, 4, "the instruction's operand runs past the end of the block"},
        {{0x40000000u, 0}, 0, "the instruction's operand runs past the end of the block"},
        {{0x59020000u}, 0, "the instruction's operand runs past the end of the block"},
        {{0x19020000u, 0x1D000000u}, 0, "the instruction needs an operand and has none"},
        {{0x01050000u}, 0, "the instruction needs an operand and has none"},
        {{0x16000003u, 0x1D000000u}, 0, "the jump target is not an instruction start inside the block"},
        {{0x16FFFFFFu}, 0, "the jump target is not an instruction start inside the block"},
        {{0x1D000000u, 0x177FFFFEu}, 4, "the jump target is not an instruction start inside the block"},
        {{0x40020000u, 5, 0x16FFFFFFu}, 8, "the jump target is not an instruction start inside the block"},
        {{0x1A000003u, 0x1D000000u}, 0, "the jump target is not an instruction start inside the block"},
    };
    for (const SCase& c : cases) {
        // No case expects 99, so a check that fails to set the position is noticed.
        uint32_t at = 99;
        const char* why = VMBuffer_Check((const uint8_t*)c.words.data(), (uint32_t)(4 * c.words.size()), -1, &at);
        EXPECT_STREQ(why, c.why) << std::hex << c.words[0];
        EXPECT_EQ(at, c.at) << std::hex << c.words[0];
    }
    // A branch may go to the end of its block.
    const uint32_t toEnd[] = {0x16000001u};
    uint32_t at = 0;
    // Null means the block is sound. The jump at word 0 goes to word 1, exactly the end of this
    // 4-byte block; any further would be refused as above.
    EXPECT_EQ(VMBuffer_Check((const uint8_t*)toEnd, 4, -1, &at), nullptr);
}

} // namespace
