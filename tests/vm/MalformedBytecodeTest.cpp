// Malformed bytecode: blocks the loader refuses, naming the code entry and the byte, and
// blocks that fail while they run with the interpreter's error (and never read outside the
// stack or the block).
#include "BytecodeGame.h"

namespace {

using bc::Ref;
using bc::USER;

// The words of push.d with the bit pattern 0x4141414141414141.
const std::vector<uint32_t> FORGED_DOUBLE = {0x40000000u, 0x41414141u, 0x41414141u};
// pushi.e 1, conv.i.v, pop.v.v self.100000, exit: a store through whatever self is.
const std::vector<uint32_t> STORE_THROUGH_SELF = {0x040F0001u, 0x07520000u, 0x4555FFFFu, 0xA00186A0u, 0x1D000000u};

std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts)
{
    std::vector<uint32_t> words;
    for (const auto& p : parts)
        words.insert(words.end(), p.begin(), p.end());
    return words;
}

class MalformedBytecode : public BytecodeGame {
protected:
    // A game whose code entry 1 holds words fails to load with message about the CODE chunk.
    void ExpectBlockRefused(const std::vector<uint32_t>& words, const std::string& message)
    {
        CAsm block;
        for (uint32_t w : words)
            block.W(w);
        ExpectBlockRefused(block, message);
    }
    void ExpectBlockRefused(const CAsm& block, const std::string& message)
    {
        std::vector<CAsm> blocks(2);
        blocks[0].Exit();
        blocks[1] = block;
        ExpectRefused(R"({"header": {"projectName": "vm"}, )" + CodeSections(blocks) + "}",
                      "ERROR: data file chunk CODE: " + message);
    }
};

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
    for (const SCase& c : cases)
        ExpectBlockRefused(c.words, c.message);
}

// Slots read as a type other than the one every path leaves there: each could take a number
// for a holder's pointer or a value (and free it, read through it or hand it to the script).
TEST_F(MalformedBytecode, SlotsReadAsAnotherTypeAreRefusedAtLoad)
{
    const uint32_t EXIT = 0x1D000000u, PUSH_STRING_0 = 0x40060000u, POPZ_S = 0x1E060000u;
    const struct {
        const char* what;
        std::vector<uint32_t> words;
        const char* message;
    } cases[] = {
        {"a forged double under popz.s", {0x40000000u, 0x41414140u, 0x41414141u, POPZ_S, EXIT}, "byte 12: the instruction reads"},
        {"dup.s over a double", Join({FORGED_DOUBLE, {0x06060000u, EXIT}}), "byte 12: the instruction reads"},
        {"add.s.s of two doubles", Join({FORGED_DOUBLE, FORGED_DOUBLE, {0x0C660000u, POPZ_S, EXIT}}), "byte 24: the instruction reads"},
        {"cmp.s.s of two doubles", Join({FORGED_DOUBLE, FORGED_DOUBLE, {0x15660300u, 0x1E020000u, EXIT}}), "byte 24: the instruction reads"},
        // A value forged from two 8-byte numbers (a string's kind over a pointer's bits).
        {"a forged string argument to a built-in", Join({{0x40030000u, 0, 1}, FORGED_DOUBLE, {0x59020001u, 0, 0x1E050000u, EXIT}}),
         "byte 24: the instruction reads"},
        {"conv.l.v of a string", {PUSH_STRING_0, 0, 0x07530000u, 0x1E050000u, EXIT}, "byte 8: the instruction reads"},
        {"dup.l of a string freed twice", {PUSH_STRING_0, 0, 0x06030000u, POPZ_S, POPZ_S, EXIT}, "byte 8: the instruction reads"},
        {"a string on one path, a double on the other", Join({{0x040F0001u, 0x18000005u}, FORGED_DOUBLE, {0x16000003u, PUSH_STRING_0, 0, POPZ_S, EXIT}}),
         "byte 32: the instruction reads"},
        {"popz of type 8", {0x040F0001u, 0x1E080000u, EXIT}, "byte 4: the instruction's type is not one it takes"},
        {"ret of type 7", {PUSH_STRING_0, 0, 0x1C070000u}, "byte 8: the instruction's type is not one it takes"},
        {"a property scope taken from the stack", {0x040F0001u, 0x07520000u, 0x040FFFF7u, bc::Word(0, 5, 0, 0, true), bc::NO_INDEX, 0x1E050000u, EXIT},
         "byte 12: a property scope is taken from the stack"},
    };
    for (const auto& c : cases)
        ExpectBlockRefused(c.words, std::string("code entry 1 (c1): ") + c.message);

    // An exception handler takes the stack its try hook's call had below the positions, with
    // the exception's value on top: words before each try (-1: its handler's position), then
    // the handler (its value popped first) after an exit.
    const uint32_t POPZ_V = 0x1E050000u;
    const struct {
        const char* what;
        std::vector<std::vector<uint32_t>> tries;
        std::vector<uint32_t> handler;
        const char* message;
    } handlers[] = {
        {"a handler reading a double left under its value as a string", {FORGED_DOUBLE}, {POPZ_V, POPZ_S, EXIT},
         "byte 48: the instruction reads"},
        {"a handler reading a string left under its value as a double", {{PUSH_STRING_0, 0}}, {POPZ_V, 0x1E000000u, EXIT},
         "byte 44: the instruction reads"},
        {"two tries leaving a string and a double for one handler", {{PUSH_STRING_0, 0}, Join({{POPZ_S}, FORGED_DOUBLE})},
         {POPZ_V, POPZ_S, EXIT}, "byte 88: the instruction reads"},
        {"two tries leaving different depths for one handler", {{}, FORGED_DOUBLE}, {POPZ_V, EXIT},
         "byte 72: paths that meet here leave stacks of different depths"},
        {"a handler that normal flow reaches without a value on top", {{0x040F0001u, bc::Jump(23, 9)}}, {POPZ_V, EXIT},
         "byte 40: paths that meet here leave stacks of different depths"},
    };
    for (const auto& c : handlers) {
        CAsm a;
        std::vector<int> hooks;
        for (const auto& before : c.tries) {
            for (uint32_t w : before)
                a.W(w);
            hooks.push_back(a.Here());
            a.PushNumber(-1).PushNumber(-1).Call("@@try_hook@@", 2).PopNull();
        }
        a.Exit();
        const int handler = a.Here();
        for (uint32_t w : c.handler)
            a.W(w);
        // The catch position is the second push.
        for (int hook : hooks)
            a.m_words[(size_t)hook + 2] = bc::Word(4, 15, 0, 4 * handler, false);
        ExpectBlockRefused(a, std::string("code entry 1 (c1): ") + c.message);
    }
}

TEST_F(MalformedBytecode, RunningBlocksStopWithTheInterpretersError)
{
    // Reads past the bottom of the stack and types whose handlers stop the run pass the load.
    std::vector<CAsm> blocks(10);
    blocks[0].PopNull();
    blocks[1].PushI(1).W(0x18000002u).W(0x17000001u); // the second branch finds nothing to pop
    blocks[2].Call("ds_list_add", 5);
    blocks[3].PushNumber(1).W(0x060500FFu); // duplicates 256 values of one
    blocks[4].PushNumber(1).W(bc::Word(5, 1, 5, -1, true)).W(bc::Ref(bc::USER));
    blocks[5].W(bc::Word(25, 3, 0, 0, true)).W(0).W(0);
    blocks[6].Call(-3, 0);
    blocks[7].Call(bc::USER + 0, 0); // script 0 calls itself without end
    blocks[8].W(0x07520000u);        // converts a value that is not there
    // An instance computed as -9 (a property scope, which would read an object from the stack).
    blocks[9].PushNumber(1).PushI(-10).PushI(1).W(0x0C220000u).W(bc::Word(0, 5, 0, 0, true)).W(bc::NO_INDEX).PopNull();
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
        "Variable access :: Execution Error - instance -9 from the stack names a property scope",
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

// With-frames the bytecode could forge: a popenv with no pushenv of its own, or one whose body
// leaves the stack away from its frame, is refused at load. No stack value is ever taken as an
// instance or freed as a list.
TEST_F(MalformedBytecode, PopenvsWithoutTheirPushenvAreRefusedOrStopped)
{
    const uint32_t ALL = 0x040FFFFDu, POPZ_DOUBLE = 0x1E000000u, POPENV_LEAVE = 0x1BF00000u;
    const struct {
        const char* what;
        std::vector<uint32_t> words;
        const char* message;
    } refused[] = {
        {"a double, then popenv +1", Join({FORGED_DOUBLE, {0x1B000001u}, STORE_THROUGH_SELF}),
         "byte 12: the popenv does not pair with a pushenv"},
        {"an integer, then popenv +1", Join({{0x40020000u, 0x41414141u, 0x1B000001u}, STORE_THROUGH_SELF}),
         "byte 8: the popenv does not pair with a pushenv"},
        {"five doubles, then the leave form",
         Join({FORGED_DOUBLE, FORGED_DOUBLE, FORGED_DOUBLE, FORGED_DOUBLE, FORGED_DOUBLE, {0x1BF00000u}, STORE_THROUGH_SELF}),
         "byte 60: the popenv lies outside a with-body"},
        {"the leave form over an empty stack", Join({{0x1BF00000u}, STORE_THROUGH_SELF}), "byte 0: the popenv lies outside a with-body"},
        {"a popenv whose pushenv is in another block", {0x1D000000u, 0x1B7FFFFFu}, "byte 4: the popenv does not pair with a pushenv"},
        {"a pushenv that jumps past its popenv", {0x040F0000u, 0x1A000003u, 0x16000001u, 0x1B7FFFFFu, 0x1D000000u},
         "byte 4: the pushenv does not jump to the popenv that pairs with it"},
        {"a leave form that the body's end also reaches", {0x040F0000u, 0x1A000002u, 0x16000002u, 0x1B7FFFFFu, 0x1BF00000u, 0x1D000000u},
         "byte 16: the popenv lies outside a with-body"},
        // Paired and nested, but the body leaves the stack away from its frame: the frame's
        // word popped, a double left on top of it, or the frame left before the popenv.
        {"a body that pops its frame's word", Join({{ALL, 0x1A000002u, POPZ_DOUBLE, 0x1B7FFFFFu}, STORE_THROUGH_SELF}),
         "byte 8: the instruction reads a stack slot of another type than the paths leave there"},
        {"a body that leaves a double on its frame", Join({{ALL, 0x1A000004u}, FORGED_DOUBLE, {0x1B7FFFFDu}, STORE_THROUGH_SELF}),
         "byte 20: paths that meet here leave stacks of different depths"},
        {"a body that leaves its frame early",
         Join({{ALL, 0x1A000006u}, FORGED_DOUBLE, {POPENV_LEAVE, bc::Jump(22, 2), 0x1B7FFFFBu}, STORE_THROUGH_SELF}),
         "byte 20: the popenv does not find its with-environment on top of the stack"},
    };
    for (const auto& c : refused)
        ExpectBlockRefused(c.words, std::string("code entry 1 (c1): ") + c.message);
}

} // namespace
