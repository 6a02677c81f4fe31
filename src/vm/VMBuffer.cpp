// The bytecode format: sizes of the operand types, the structural check of a block, its
// pre-decoding into handler and index tables (with the fast replacements for local pops,
// int-to-variable conversions and calls by id), and the emitter.

#include "vm/VMBuffer.h"

#include "core/Functions.h"
#include "core/MemoryManager.h"
#include "vm/VMHandlers.h"
#include "vm/VMOps.h"
#include "vm/VMStackTypes.h"

#include <cstdarg>
#include <cstring>

// Agrees with the table in ParamSize except at type 7, which is 4 bytes here and 0 there. Keep
// that difference in mind before replacing one with the other.
const int g_paramSize[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};

// Only the low four bits of the type count, so the index cannot leave the table: 0x12 is read as
// type 2 and gives 4.
int ParamSize(int type)
{
    static const int sizes[16] = {8, 4, 4, 8, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    return sizes[type & 0xF];
}

// Types outside 0 to 6 take no stack space and return 0. Unlike in ParamSize, the type is not
// masked, so a value with higher bits set also gives 0.
int ParamSizeOnStack(int type)
{
    // NOTE: a string slot holds the holder's pointer, so it is pointer-sized on this platform.
    static const int sizes[7] = {8, 4, 4, 8, 4, 16, (int)sizeof(void*)};
    return type >= 0 && type < 7 ? sizes[type] : 0;
}

namespace {

// Copies the bytes, so the pointer needs no 4-byte alignment.
int32_t ReadWord(const uint8_t* p)
{
    int32_t w;
    memcpy(&w, p, 4);
    return w;
}

// The handler an instruction runs with in the release loop.
PFN_VMInstruction Predecode(uint32_t op, const uint8_t* operand)
{
    int opcode = VM_Opcode(op);
    // The mask drops the top byte and compares all the other bits, so a pop that differs in any of
    // them keeps the general handler.
    if (opcode == eVMO_Pop && (op & 0xFFFFFF) == 0x55FFF9 && VM_HasOperand(op))
        return DoPopLocalVariable;
    if (opcode == eVMO_Conv && (op & 0xFF0F00) == 0x520000)
        return DoConvIntToVariable;
    if (opcode == eVMO_Call && VM_Type1(op) == eVMT_Int && VM_HasOperand(op)) {
        // The function number picks the handler once, at conversion: from CALL_INDEX_SCRIPT up to
        // but not including CALL_INDEX_SCRIPT_EXECUTE it is a script, below that a library
        // function. Higher numbers fall through to the general call handler.
        int32_t f = ReadWord(operand);
        if (f >= CALL_INDEX_SCRIPT && f < CALL_INDEX_SCRIPT_EXECUTE)
            return DoCallQSL;
        if (f < CALL_INDEX_SCRIPT)
            return DoCallLibrary;
    }
    return g_instructions[opcode];
}

// Whether the handler of op reads an operand (and so needs one).
bool ReadsOperand(uint32_t op)
{
    switch (VM_Opcode(op)) {
    case eVMO_Push: {
        int t = VM_Type1(op);
        // A push of a variable is exempted, so the operand check in VMBuffer_Check does not apply
        // to it.
        return t <= eVMT_WatchString && t != eVMT_Variable;
    }
    case eVMO_PushLocal:
    case eVMO_PushGlobal:
    case eVMO_PushBuiltin:
        return true;
    case eVMO_Call:
        // Other call types are not required to carry an operand.
        return VM_Type1(op) == eVMT_Int;
    default:
        return false;
    }
}

// The byte a branch or environment word jumps to, or -1 when op does not jump.
int64_t JumpTarget(uint32_t op, uint32_t at)
{
    switch (VM_Opcode(op)) {
    case eVMO_Branch:
    case eVMO_BranchTrue:
    case eVMO_BranchFalse:
    case eVMO_PushEnv:
        break;
    case eVMO_PopEnv:
        // The leave form does not jump.
        if (((op >> 16) & 0xFF) == 0xF0)
            return -1;
        break;
    default:
        return -1;
    }
    // Offsets count words from the instruction itself, so at 8 an offset of 3 leads to 20.
    // Positions are multiples of 4, hence a real target can never equal the -1 that means no jump.
    return (int64_t)at + 4 * (int64_t)VM_Offset23(op);
}

bool IsLeaveForm(uint32_t op) { return ((op >> 16) & 0xFF) == 0xF0; }

// Pairs the with-environments as the compiler lays them out: a pushenv jumps to its popenv,
// which jumps back to the instruction after the pushenv. Jump targets are instruction starts.
const char* CheckWithPairs(const uint8_t* code, uint32_t size, const uint8_t* starts, uint32_t* at)
{
    // Every target was already checked to be an instruction start inside the block, which is why
    // the word at the target can be read without a bounds test. Example: a pushenv at 8 jumps to a
    // popenv at 40, and that popenv must jump back to 12.
    for (uint32_t pos = 0; pos < size; pos += VM_InstructionLength((uint32_t)ReadWord(code + pos))) {
        uint32_t op = (uint32_t)ReadWord(code + pos);
        *at = pos;
        if (VM_Opcode(op) == eVMO_PushEnv) {
            uint32_t pop = (uint32_t)JumpTarget(op, pos);
            uint32_t back = (uint32_t)ReadWord(code + pop);
            if (VM_Opcode(back) != eVMO_PopEnv || IsLeaveForm(back) || JumpTarget(back, pop) != (int64_t)pos + 4)
                return "the pushenv does not jump to the popenv that pairs with it";
        } else if (VM_Opcode(op) == eVMO_PopEnv && !IsLeaveForm(op)) {
            int64_t body = JumpTarget(op, pos);
            // The word before the body must itself be an instruction start; otherwise an operand
            // that happens to look like a pushenv could pass as one. Position 0 has no word before
            // it, hence the test for 4.
            uint32_t push = body >= 4 && starts[body / 4 - 1] ? (uint32_t)ReadWord(code + body - 4) : 0;
            if (VM_Opcode(push) != eVMO_PushEnv || JumpTarget(push, (uint32_t)body - 4) != (int64_t)pos)
                return "the popenv does not pair with a pushenv";
        }
    }
    return nullptr;
}

// Follows every path from the block's start counting the with-bodies it is inside: a popenv
// (either form) must be inside one, and paths that meet must be inside the same number.
// depth: one entry per word; work: room for one entry per word.
const char* CheckWithNesting(const uint8_t* code, uint32_t size, int32_t* depth, uint32_t* work, uint32_t* at)
{
    // -1 marks a word that no path has reached yet.
    for (uint32_t i = 0; i < size / 4; ++i)
        depth[i] = -1;
    uint32_t pending = 0;
    // Records the depth on the first visit and queues the position; later visits only compare.
    // Each position is therefore queued at most once, which bounds the work array and ends the
    // walk even for loops.
    auto reach = [&](int64_t pos, int32_t d) {
        if (pos >= (int64_t)size)
            return true; // the block's end
        if (depth[pos / 4] < 0) {
            depth[pos / 4] = d;
            work[pending++] = (uint32_t)pos;
        }
        *at = (uint32_t)pos;
        return depth[pos / 4] == d;
    };
    if (size > 0)
        reach(0, 0);
    while (pending > 0) {
        uint32_t pos = work[--pending];
        uint32_t op = (uint32_t)ReadWord(code + pos);
        int32_t d = depth[pos / 4];
        int64_t next = (int64_t)pos + VM_InstructionLength(op);
        int64_t target = JumpTarget(op, pos);
        bool sound = true;
        switch (VM_Opcode(op)) {
        case eVMO_Branch:
            sound = reach(target, d);
            break;
        case eVMO_BranchTrue:
        case eVMO_BranchFalse:
            sound = reach(next, d) && reach(target, d);
            break;
        case eVMO_PushEnv:
            // Both ways count as inside: the body, and the popenv reached directly when the body
            // is skipped. The popenv then takes the level off again, so a with entered at depth 0
            // has 1 in its body and 0 after it.
            sound = reach(next, d + 1) && reach(target, d + 1);
            break;
        case eVMO_PopEnv:
            if (d == 0) {
                *at = pos;
                return "the popenv lies outside a with-body";
            }
            // The next instruction is outside the with, while the jump back repeats the body at
            // the same depth. The leave form has no target, so the test must come before the
            // second reach.
            sound = reach(next, d - 1) && (IsLeaveForm(op) || reach(target, d));
            break;
        // The path ends here, whatever its depth, so nothing is queued.
        case eVMO_Ret:
        case eVMO_Exit:
            break;
        default:
            sound = reach(next, d);
            break;
        }
        if (!sound)
            return "paths that meet here lie in different with-bodies";
    }
    return nullptr;
}

} // namespace

// The passes build on each other: instruction starts first, then jump targets, then with pairs,
// then nesting, and the stack types last. Returns null for a sound block, else a constant text,
// with the position of the fault in at.
const char* VMBuffer_Check(const uint8_t* code, uint32_t size, int stringCount, uint32_t* at, uint8_t* handlers)
{
    if (size % 4 != 0) {
        *at = size & ~3u;
        return "the bytecode is not whole 32-bit words";
    }
    // Instruction starts, one flag per word.
    uint8_t local[256];
    // Blocks of up to 256 words, 1024 bytes, use the local array and need no allocation.
    uint8_t* starts = size / 4 <= sizeof local ? local : (uint8_t*)MemoryManager::Alloc(size / 4 + 1, __FILE__, __LINE__, true);
    if (!starts) {
        *at = 0;
        return "the bytecode is too large";
    }
    // Only the local array is cleared here; for an allocated block the length is 0.
    memset(starts, 0, size / 4 <= sizeof local ? sizeof local : 0);
    const char* error = nullptr;
    for (uint32_t pos = 0; pos < size && !error;) {
        uint32_t op = (uint32_t)ReadWord(code + pos);
        uint32_t length = VM_InstructionLength(op);
        *at = pos;
        starts[pos / 4] = 1;
        // The order of these tests matters: the string index is read only once the operand is
        // known to exist and to lie inside the block. The sum is taken in 64 bits so that it
        // cannot wrap.
        if ((uint64_t)pos + length > size)
            error = "the instruction's operand runs past the end of the block";
        else if (ReadsOperand(op) && (!VM_HasOperand(op) || length < 8))
            error = "the instruction needs an operand and has none";
        else if (VM_Opcode(op) == eVMO_Push && VM_Type1(op) == eVMT_String && stringCount >= 0 &&
                 (uint32_t)ReadWord(code + pos + 4) >= (uint32_t)stringCount)
            error = "the string index lies beyond the string table";
        pos += length;
    }
    for (uint32_t pos = 0; pos < size && !error;) {
        uint32_t op = (uint32_t)ReadWord(code + pos);
        int64_t target = JumpTarget(op, pos);
        *at = pos;
        bool isBranch = VM_Opcode(op) >= eVMO_Branch && VM_Opcode(op) <= eVMO_BranchFalse;
        if (target != -1) {
            // A branch may go to the block's end (the run or call ends there).
            bool atEnd = isBranch && target == (int64_t)size;
            // An operand word has no start flag, so a jump into the middle of an instruction is
            // refused. In a 40-byte block a branch to 40 is accepted, but a pushenv or popenv to
            // 40 is not.
            if (!atEnd && (target < 0 || target >= (int64_t)size || !starts[target / 4]))
                error = "the jump target is not an instruction start inside the block";
        }
        pos += VM_InstructionLength(op);
    }
    if (!error)
        error = CheckWithPairs(code, size, starts, at);
    if (!error && size > 0) {
        // One allocation holds two arrays of one entry per word: the depths in the first half, the
        // work list in the second.
        auto* depth = (int32_t*)MemoryManager::Alloc(sizeof(int32_t) * 2 * (size / 4), __FILE__, __LINE__, false);
        if (!depth) {
            *at = 0;
            error = "the bytecode is too large";
        } else {
            error = CheckWithNesting(code, size, depth, (uint32_t*)(depth + size / 4), at);
            MemoryManager::Free(depth);
        }
    }
    if (!error)
        error = VM_CheckStackTypes(code, size, at, handlers);
    if (starts != local)
        MemoryManager::Free(starts);
    return error;
}

VMBuffer::~VMBuffer()
{
    MemoryManager::Free(m_pConvertedBuffer);
    MemoryManager::Free(m_pJumpBuffer);
    MemoryManager::Free(m_pOps);
    MemoryManager::Free(m_pHandlerEntries);
    // The bytecode itself is freed only if this object owns it; the derived tables always belong
    // to the object.
    if (m_owned)
        MemoryManager::Free(const_cast<uint8_t*>(m_pBuffer));
}

// Converts on the first call and reuses the tables afterwards. A failure is remembered in
// m_pCheckError, so later calls return false without repeating the check.
bool VMBuffer::convertBuffer()
{
    if (m_pConvertedBuffer)
        return true;
    if (m_pCheckError)
        return false;
    uint32_t size = m_size > 0 ? (uint32_t)m_size : 0;
    if (!m_pHandlerEntries)
        m_pHandlerEntries = (uint8_t*)MemoryManager::Alloc(size / 4 + 1, __FILE__, __LINE__, true);
    if (!m_pHandlerEntries) {
        m_pCheckError = "no memory for the bytecode's tables";
        return false;
    }
    // The string table's size is not given here: -1 turns off the test of string indices.
    m_pCheckError = VMBuffer_Check(m_pBuffer, size, -1, &m_checkErrorAt, m_pHandlerEntries);
    if (m_pCheckError)
        return false;
    int count = 0;
    // Instructions vary in length, so they are counted before the handler table is sized.
    for (uint32_t pos = 0; pos < size; pos += VM_InstructionLength((uint32_t)ReadWord(m_pBuffer + pos)))
        ++count;
    m_pConvertedBuffer = (PFN_VMInstruction*)MemoryManager::Alloc(sizeof(PFN_VMInstruction) * (size_t)(count + 1), __FILE__, __LINE__, true);
    m_pJumpBuffer = (int32_t*)MemoryManager::Alloc(sizeof(int32_t) * (size_t)(size / 4 + 1), __FILE__, __LINE__, true);
    if (m_pConvertedBuffer && m_pJumpBuffer) {
        int i = 0;
        for (uint32_t pos = 0; pos < size; ++i) {
            uint32_t op = (uint32_t)ReadWord(m_pBuffer + pos);
            // Maps a byte position to an instruction number; the entry of an operand word is not
            // set. With an 8-byte instruction at 0 and another at 8, entry 0 holds 0 and entry 2
            // holds 1.
            m_pJumpBuffer[pos / 4] = i;
            m_pConvertedBuffer[i] = Predecode(op, m_pBuffer + pos + 4);
            pos += VM_InstructionLength(op);
        }
        m_pOps = VM_BuildOps(this, count, &m_usesLocals);
    }
    // One exit serves a failed table allocation as well as a failed VM_BuildOps. Clearing both
    // pointers matters: the first call test looks at m_pConvertedBuffer, and the destructor would
    // free the blocks again.
    if (!m_pOps) {
        MemoryManager::Free(m_pConvertedBuffer);
        MemoryManager::Free(m_pJumpBuffer);
        m_pConvertedBuffer = nullptr;
        m_pJumpBuffer = nullptr;
        m_pCheckError = "no memory for the bytecode's tables";
        return false;
    }
    return true;
}

VMWriteBuffer::VMWriteBuffer(int capacity)
{
    // The minimum gives Reserve a non-zero capacity to double.
    if (capacity < 4)
        capacity = 4;
    m_pBuffer = (uint8_t*)MemoryManager::Alloc((size_t)capacity, __FILE__, __LINE__, true);
    // In a write buffer m_size is the capacity; the bytes written so far are the distance from
    // m_pBuffer to m_pWrite.
    m_size = m_pBuffer ? capacity : 0;
    m_owned = true;
    m_pWrite = const_cast<uint8_t*>(m_pBuffer);
}

// Doubles the block until the free room suffices and returns that room, which may be less than
// asked if memory runs out; the old block then stays valid. With 16 bytes and 12 used, asking for
// 12 grows it to 32 and returns 20. Growth moves the block, so pointers into it must not be kept
// across a call.
int VMWriteBuffer::Reserve(int bytes)
{
    int used = (int)(m_pWrite - m_pBuffer);
    while (m_size - used < bytes) {
        int grown = m_size * 2;
        auto* block = (uint8_t*)MemoryManager::Alloc((size_t)grown, __FILE__, __LINE__, true);
        if (!block)
            break;
        memcpy(block, m_pBuffer, (size_t)used);
        MemoryManager::Free(const_cast<uint8_t*>(m_pBuffer));
        m_pBuffer = block;
        m_size = grown;
        m_pWrite = block + used;
    }
    return m_size - used;
}

void VMWriteBuffer::Put32(uint32_t w)
{
    // Without room the word is dropped silently and the write position stays put.
    if (Reserve(4) < 4)
        return;
    memcpy(m_pWrite, &w, 4);
    m_pWrite += 4;
}

void VMWriteBuffer::Add(int count, ...)
{
    Reserve(4 * count);
    va_list args;
    va_start(args, count);
    // Every argument is read as a 32-bit integer, so each must be passed as one; doubles and
    // 64-bit values go through AddVal.
    for (int i = 0; i < count; ++i)
        Put32(va_arg(args, uint32_t));
    va_end(args);
}

void VMWriteBuffer::AddVal(double v)
{
    uint64_t bits;
    memcpy(&bits, &v, 8);
    // The low word goes first, so 1.0 is written as 0x00000000 and then 0x3FF00000.
    Put32((uint32_t)bits);
    Put32((uint32_t)(bits >> 32));
}

void VMWriteBuffer::AddVal(long long v)
{
    Put32((uint32_t)(uint64_t)v);
    // Shifted as unsigned, so the high half is taken from the bits alone: -2 gives 0xFFFFFFFE and
    // then 0xFFFFFFFF.
    Put32((uint32_t)((uint64_t)v >> 32));
}

void VMWriteBuffer::AddVal(float v)
{
    uint32_t bits;
    memcpy(&bits, &v, 4);
    Put32(bits);
}

void VMWriteBuffer::AddVal(int v) { Put32((uint32_t)v); }

// A bool takes a whole word, which keeps the code a multiple of 4 bytes as VMBuffer_Check demands.
void VMWriteBuffer::AddVal(bool v) { Put32(v ? 1u : 0u); }
