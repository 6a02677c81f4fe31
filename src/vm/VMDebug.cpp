// Breakpoints, single steps, the break handler and the line mapping of bytecode positions.
// Break words live in the bytecode only between WriteBreakpointsToMemory and
// ClearBreakpointsFromMemory; the debugger link takes them out while it serves its connection,
// so that everything it reads or runs meanwhile sees the real instructions.

#include "vm/VMDebug.h"

#include "core/Code.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "vm/DebuggerLink.h"
#include "vm/Profiler.h"
#include "vm/VMHandlers.h"

#include <cstdlib>
#include <cstring>

// Keeps a table that pairs bytecode addresses with the words found there, and swaps those words
// for break words and back. When a break word executes, DoBreak restores the whole table's words,
// serves the debugger, runs the real instruction itself and patches the table in again. The step
// globals carry a step request to VM_SingleStepStops, which compares the current line and call
// depth with them and resets the request once it fires. The line functions go from a byte offset
// to a record with DebugInfo, then from that record to a text or a number. InstructionAt turns a
// code address into a pointer that SetBreakpoint can take.
int g_DebugStepType = -1;
const char* g_SingleStepCurrentScript = nullptr;
int g_SingleStepCurrentLine = -1;
int g_SingleStepRetCount = 0;
bool g_DoSingleStep = false;
bool g_DoLineSingleStep = false;

VMBreakpoint VM::m_breakpoints[VM_BREAKPOINT_SLOTS];

namespace {

// True between WriteBreakpointsToMemory and ClearBreakpointsFromMemory.
bool s_breakWordsIn = false;

// Array indices of the check word lie in 0 .. 31999.
constexpr int ARRAY_INDEX_LIMIT = 32000;

uint32_t ReadWord(const uint8_t* p)
{
    uint32_t w;
    memcpy(&w, p, 4);
    return w;
}

void WriteWord(uint8_t* p, uint32_t w) { memcpy(p, &w, 4); }

} // namespace

// ---- Breakpoints ----

void VM::ResetBreakpoints()
{
    for (VMBreakpoint& b : m_breakpoints)
        b = {0, nullptr};
}

void VM::Init() { ResetBreakpoints(); }

void VM::Quit() { ResetBreakpoints(); }

void VM::SetBreakpoint(uint8_t* address)
{
    if (!address)
        return;
    // Looking for a duplicate first matters while break words are in: a second entry would save
    // the break word as if it were the real one.
    for (int i = 0; i < VM_BREAKPOINT_USABLE; ++i)
        if (m_breakpoints[i].address == address)
            return;
    for (int i = 0; i < VM_BREAKPOINT_USABLE; ++i) {
        if (!m_breakpoints[i].address) {
            m_breakpoints[i] = {ReadWord(address), address};
            return;
        }
    }
}

// Only the table entry goes; the bytecode is untouched. Call it with the break words out, since
// afterwards nothing remembers the word to put back.
void VM::ClearBreakpoint(uint8_t* address)
{
    for (int i = 0; i < VM_BREAKPOINT_USABLE; ++i)
        if (address && m_breakpoints[i].address == address)
            m_breakpoints[i] = {0, nullptr};
}

void VM::WriteBreakpointsToMemory()
{
    s_breakWordsIn = true;
    for (const VMBreakpoint& b : m_breakpoints)
        if (b.address)
            WriteWord(b.address, VM_BREAK_WORD);
}

void VM::ClearBreakpointsFromMemory()
{
    s_breakWordsIn = false;
    // Undoing in reverse order lets the lowest entry write last, so its saved word wins if two
    // entries ever share an address.
    for (int i = VM_BREAKPOINT_SLOTS - 1; i >= 0; --i)
        if (m_breakpoints[i].address)
            WriteWord(m_breakpoints[i].address, m_breakpoints[i].savedWord);
}

int VM::BreakpointCount()
{
    int n = 0;
    for (const VMBreakpoint& b : m_breakpoints)
        n += b.address != nullptr;
    return n;
}

// ---- The break handler ----

VM_HANDLER(DoBreak)
{
    (void)operand;
    // VM_BREAK_WORD has a zero low half and so arrives as kind 0; -1 selects the array index
    // check, which looks at the index without popping it.
    int kind = VM_Imm16(op);
    if (kind == -1) {
        if (!VM_CanPop(exec, sp, 4))
            return sp;
        int32_t index = VM_Load<int32_t>(sp);
        if (index < 0)
            VMError(exec, "Array index must be positive");
        else if (index >= ARRAY_INDEX_LIMIT)
            VMError(exec, "Array index must be < %d", ARRAY_INDEX_LIMIT);
        return sp;
    }
    if (kind != 0)
        return sp;
    g_Profiler.Pause(true);
    // Back to the word that the break word stands for.
    exec->pos -= 4;
    // The real words must be back before the debugger reads bytecode and before the replaced
    // instruction is fetched below.
    VM::ClearBreakpointsFromMemory();
    if (g_pServer)
        DebuggerMessageLoop();
    if (exec->pos < 0 || exec->pos + 4 > exec->codeSize) {
        VM::WriteBreakpointsToMemory();
        return sp;
    }
    // Position and current are set up as for a normal dispatch: current at the instruction's
    // start, pos past its end before the handler runs, so a handler that changes pos has the last
    // word.
    exec->current = exec->pos;
    uint32_t real = VM_Load<uint32_t>(exec->pCode + exec->pos);
    exec->pos += (int32_t)VM_InstructionLength(real);
    g_pCurrentExec = exec;
    // A breakpoint on a break word would call this handler again without end.
    if (real >= 0xFF000000u) {
        VM::WriteBreakpointsToMemory();
        return sp;
    }
    sp = g_instructions[VM_Opcode(real)](real, sp, exec->pCode + exec->current + 4, exec);
    g_pCurrentExec = exec;
    VM::WriteBreakpointsToMemory();
    return sp;
}

bool VM_ConvertBuffer(VMBuffer* buffer)
{
    // Words that were not in must not be written afterwards, and a buffer already converted needs
    // no swap.
    bool patched = !buffer->m_pConvertedBuffer && s_breakWordsIn;
    if (patched)
        VM::ClearBreakpointsFromMemory();
    bool converted = buffer->convertBuffer();
    if (patched)
        VM::WriteBreakpointsToMemory();
    return converted;
}

bool VM_SingleStepStops(VMExec* exec)
{
    // A direct request stops whatever the line; the step type is tested only when the code has a
    // source.
    bool stop = g_DoSingleStep;
    if (g_DebugStepType >= 0 && exec->pSource) {
        const VMDebugInfo* info = VM::DebugInfo(exec->pDebugInfo, exec->current + 4);
        int line = VM::DebugLineNumber(info, exec->pSource, nullptr);
        // Scripts are told apart by the address of their source text, not by its content.
        bool sameLine = exec->pSource == g_SingleStepCurrentScript && line == g_SingleStepCurrentLine;
        if (!sameLine) {
            // With a step begun at depth 3, code at depth 4 is deeper and runs on for types 1 and
            // 2; back at depth 3 or less it may stop.
            bool notDeeper = exec->callDepth <= g_SingleStepRetCount;
            if (g_DebugStepType == 0)
                stop = true;
            else if (g_DebugStepType == 2)
                stop = stop || (exec->pSource != g_SingleStepCurrentScript && notDeeper);
            else
                stop = stop || notDeeper;
        }
    }
    if (stop) {
        g_DoSingleStep = false;
        g_DebugStepType = -1;
    }
    return stop;
}

// ---- Line mapping ----

const VMDebugInfo* VM::DebugInfo(const VMBuffer* debug, int offset)
{
    if (!debug || !debug->m_pBuffer || debug->m_size < 8)
        return nullptr;
    auto* records = (const VMDebugInfo*)(const void*)debug->m_pBuffer;
    int count = debug->m_size / 8;
    const VMDebugInfo* found = nullptr;
    for (int i = 0; i < count; ++i) {
        VMDebugInfo r;
        memcpy(&r, &records[i], sizeof r);
        // Relies on records sorted by ascending offset: with records at 0, 12 and 40, offset 20
        // yields the one at 12.
        if (offset < r.codeOffset)
            break;
        found = &records[i];
    }
    return found;
}

namespace {

// UTF-8 continuation bytes, skipped so that a multi-byte character counts once.
bool Continuation(uint8_t c) { return c >= 0x80 && c <= 0xBF; }

int32_t SourcePos(const VMDebugInfo* info)
{
    int32_t pos;
    memcpy(&pos, &info->sourcePos, sizeof pos);
    return pos;
}

} // namespace

const char* VM::DebugLine(const VMDebugInfo* info, const char* source)
{
    static char s_line[256];
    if (!info || !source)
        return "<unknown source line>";
    auto* text = (const uint8_t*)source;
    int64_t chars = 0;
    for (const uint8_t* p = text; *p; ++p)
        chars += !Continuation(*p);
    int64_t k = SourcePos(info);
    // A position past the end falls back to the last character; in an empty text this gives -1 and
    // the walk does not start.
    if (k > chars)
        k = chars - 1;
    const uint8_t* lineStart = text;
    const uint8_t* p = text;
    for (int64_t walked = 0; walked < k && *p; ++walked) {
        if (*p == '\n')
            lineStart = p + 1;
        ++p;
        while (*p && Continuation(*p))
            ++p;
    }
    size_t n = 0;
    for (const uint8_t* q = lineStart; *q && *q != '\r' && n < sizeof s_line - 1; ++q)
        s_line[n++] = (char)*q;
    s_line[n] = 0;
    return s_line;
}

int VM::DebugLineNumber(const VMDebugInfo* info, const char* source, char** name)
{
    if (name)
        *name = nullptr;
    if (!info || !source)
        return -1;
    auto* start = (const uint8_t*)source;
    int64_t n = (int64_t)strlen(source);
    int64_t pos = SourcePos(info);
    // Past the end, the last byte is used. A negative result means a negative position, or one
    // beyond an empty text.
    int64_t at = pos <= n ? pos : n - 1;
    if (at < 0)
        return -1;
    const uint8_t* end = start + n;
    const uint8_t* q = start + at;
    int count = 0;
    for (;;) {
        if (q <= start)
            return count + 1;
        --q;
        while (q > start && Continuation(*q))
            --q;
        if (q == start)
            return count + 1;
        if (*q != '\n')
            continue;
        // The length test keeps the comparison inside the text. The nearest directive above the
        // position ends the walk, and the newline before it is not counted.
        if (end - (q + 1) >= 6 && memcmp(q + 1, "#line ", 6) == 0)
            break;
        ++count;
    }
    const uint8_t* p = q + 7;
    const uint8_t* nameStart = p;
    while (p < end && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
        ++p;
    if (name) {
        size_t length = (size_t)(p - nameStart);
        *name = (char*)MemoryManager::Alloc(length + 1, __FILE__, __LINE__, false);
        if (*name) {
            memcpy(*name, nameStart, length);
            (*name)[length] = 0;
        }
    }
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    int number = 0;
    bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    // The bound keeps the number at 999999999 or less, so it cannot overflow.
    while (p < end && *p >= '0' && *p <= '9' && number < 100000000)
        number = number * 10 + (*p++ - '0');
    // The newline ending the directive was counted too, hence the minus one: after "#line foo 10"
    // the next line has count 1 and gives 10, the one below it 11.
    return count + (negative ? -number : number) - 1;
}

// ---- Code addresses ----

uint64_t VM::CodeAddress(int codeIndex, uint32_t offset)
{
    // Adding one to the index keeps 0 free to mean no address: index 0 with offset 16 becomes
    // 0x100000010.
    return codeIndex < 0 ? 0 : ((uint64_t)(uint32_t)(codeIndex + 1) << 32) | offset;
}

uint64_t VM::CodeAddressOf(const VMBuffer* buffer, int offset)
{
    if (!buffer || offset < 0)
        return 0;
    for (CCode* c = g_pFirstCode; c; c = c->m_pNext)
        if (c->m_pVM == buffer)
            return CodeAddress(c->m_CodeIndex, (uint32_t)offset);
    return 0;
}

CCode* VM::CodeOfAddress(uint64_t address)
{
    int64_t index = (int64_t)(address >> 32) - 1;
    if (index < 0 || index > INT32_MAX)
        return nullptr;
    for (CCode* c = g_pFirstCode; c; c = c->m_pNext)
        if (c->m_CodeIndex == index && c->m_pVM && c->m_pVM->m_pBuffer)
            return c;
    return nullptr;
}

uint8_t* VM::InstructionAt(uint64_t address)
{
    CCode* code = CodeOfAddress(address);
    if (!code)
        return nullptr;
    const VMBuffer* b = code->m_pVM;
    uint32_t offset = (uint32_t)address;
    uint32_t size = b->m_size > 0 ? (uint32_t)b->m_size : 0;
    uint32_t at = 0;
    // The check comes before the walk, which trusts the instruction lengths to lead through the
    // block.
    if (offset >= size || VMBuffer_Check(b->m_pBuffer, size, -1, &at))
        return nullptr;
    uint32_t pos = 0;
    // Instructions vary in length, so starts are found only by walking from 0. If the first takes
    // 12 bytes, offset 4 overshoots to 12 and yields null. Lengths come from the words themselves,
    // so break words must be out.
    while (pos < offset)
        pos += VM_InstructionLength(ReadWord(b->m_pBuffer + pos));
    // Only the loaded data file's bytecode is patched, never memory of anything else.
    return pos == offset ? WAD_Writable(b->m_pBuffer + pos) : nullptr;
}
