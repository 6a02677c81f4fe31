// Malformed bytecode: blocks the loader refuses, naming the code entry and the byte, and
// blocks that fail while they run with the interpreter's error (and never read outside the
// stack or the block).
#include "BytecodeGame.h"

namespace {

class MalformedBytecode : public BytecodeGame {};

TEST_F(MalformedBytecode, UnsoundBlocksFailTheLoadNamingEntryAndByte)
{
    struct SCase {
        std::vector<uint32_t> words;
        const char* message;
    };
    const SCase cases[] = {
        {{0x1D000000u, 0x45550000u}, "code entry 1 (c1): byte 4: the instruction's operand runs past the end of the block"},
        {{0x19020000u, 0x1D000000u}, "code entry 1 (c1): byte 0: the instruction needs an operand and has none"},
        {{0x40020000u, 5, 0x16FFFFFFu}, "code entry 1 (c1): byte 8: the jump target is not an instruction start inside the block"},
        {{0x16000005u}, "code entry 1 (c1): byte 0: the jump target is not an instruction start inside the block"},
        {{0x1A000009u, 0x1D000000u}, "code entry 1 (c1): byte 0: the jump target is not an instruction start inside the block"},
        {{0x1D000000u, 0x40060000u, 99999}, "code entry 1 (c1): byte 4: the string index lies beyond the string table"},
    };
    for (const SCase& c : cases) {
        std::vector<CAsm> blocks(2);
        blocks[0].Exit();
        for (uint32_t w : c.words)
            blocks[1].W(w);
        ExpectRefused(R"({"header": {"projectName": "vm"}, )" + CodeSections(blocks) + "}",
                      std::string("ERROR: data file chunk CODE: ") + c.message);
    }
}

TEST_F(MalformedBytecode, RunningBlocksStopWithTheInterpretersError)
{
    std::vector<CAsm> blocks(9);
    blocks[0].PopNull();
    blocks[1].PushI(1).W(0x18000002u).W(0x17000001u); // the second branch finds nothing to pop
    blocks[2].Call("ds_list_add", 5);
    blocks[3].PushNumber(1).W(0x060500FFu); // duplicates 256 values of one
    blocks[4].PushNumber(1).W(bc::Word(5, 1, 5, -1, true)).W(bc::Ref(bc::USER));
    blocks[5].W(bc::Word(25, 3, 0, 0, true)).W(0).W(0);
    blocks[6].Call(-3, 0);
    blocks[7].Call(bc::USER + 0, 0); // script 0 calls itself without end
    blocks[8].W(0x07520000u);        // converts a value that is not there
    Load(RoomGame(blocks, R"(, "scripts": [{"name": "s0", "code": 7}])"));
    const char* expected[] = {
        "VM stack underflow in c0 at byte 0",
        "VM stack underflow in c1 at byte 8",
        "VM stack underflow in c2 at byte 0",
        "VM stack underflow in c3 at byte 8",
        "Pop :: Execution Error - Instruction malformed",
        "DoCall :: Execution Engine type error",
        "DoCall :: unknown built-in function index -3",
        "VM stack overflow",
        "VM stack underflow in c8 at byte 0",
    };
    for (int i = 0; i < (int)std::size(expected); ++i) {
        KZErrorCapture errors;
        KZRValue result = Run(i);
        EXPECT_EQ(errors.Count(), 1) << i;
        EXPECT_STREQ(errors.Text(), expected[i]) << i;
        EXPECT_EQ(RV_Kind(&result), (uint32_t)KIND_UNDEFINED) << i;
        EXPECT_EQ(g_pCurrentExec, nullptr) << i;
    }
}

} // namespace
