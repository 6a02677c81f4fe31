// The interpreter's side of source-level debugging: the breakpoint table patched into loaded
// bytecode as break words, the break handler's work, the single-step test of the debug loop,
// the mapping of a bytecode position to a source line, and the code addresses the debugger
// names instructions by: (code index + 1) x 2^32 + byte offset, never a memory address.
#pragma once

#include <cstdint>

class CCode;
class VMBuffer;
struct VMExec;

// One line-table record of a code block: from this byte of the bytecode on, the source text
// at this position applies.
struct VMDebugInfo {
    int32_t codeOffset;
    int32_t sourcePos;
};

// One breakpoint: the word the break word replaced and where (null: a free entry).
struct VMBreakpoint {
    uint32_t savedWord;
    uint8_t* address;
};

constexpr int VM_BREAKPOINT_SLOTS = 256;
// Setting and clearing use the first 255 entries only.
constexpr int VM_BREAKPOINT_USABLE = 255;
constexpr uint32_t VM_BREAK_WORD = 0xFFFF0000u;
constexpr uint32_t VM_STEP_WORD = 0xFF0F0000u;

// Step state shared with the debugger link: the step type (-1 none, 0 into, 1 over, 2 out),
// the source, line and call depth where the step began, and the request to stop at once.
extern int g_DebugStepType;
extern const char* g_SingleStepCurrentScript;
extern int g_SingleStepCurrentLine;
extern int g_SingleStepRetCount;
extern bool g_DoSingleStep;
extern bool g_DoLineSingleStep;

namespace VM {

extern VMBreakpoint m_breakpoints[VM_BREAKPOINT_SLOTS];

// Every entry free.
void ResetBreakpoints();
// Takes a free entry (among the first 255) for an instruction address and remembers its word;
// nothing when the address has one already or none is free. Does not write the break word.
void SetBreakpoint(uint8_t* address);
// Frees the entry of the address; nothing when there is none.
void ClearBreakpoint(uint8_t* address);
// The break word at every used entry's address, and the saved words back (last entry first).
void WriteBreakpointsToMemory();
void ClearBreakpointsFromMemory();
// The number of used entries.
int BreakpointCount();

// The record that applies at byte offset of a debug buffer, or null (none, or before the first).
const VMDebugInfo* DebugInfo(const VMBuffer* debug, int offset);
// The text of the record's source line (a static 256-byte buffer); "<unknown source line>"
// without a record.
const char* DebugLine(const VMDebugInfo* info, const char* source);
// The line number of the record's position, following "#line name number" directives; -1
// without a record. With name, a directive's name is stored as a new text (free it with
// MemoryManager::Free), else null.
int DebugLineNumber(const VMDebugInfo* info, const char* source, char** name);

// The code address of a byte offset of code index; 0 for a negative index.
uint64_t CodeAddress(int codeIndex, uint32_t offset);
// The code address of a position inside a block's bytecode (0 when it is none of a loaded block).
uint64_t CodeAddressOf(const VMBuffer* buffer, int offset);
// The loaded block of a code address's index (null when none), and the address's instruction in
// memory: null unless the offset is an instruction start of a sound block of the data file.
CCode* CodeOfAddress(uint64_t address);
uint8_t* InstructionAt(uint64_t address);

} // namespace VM

// VMBuffer::convertBuffer with the break words taken out meanwhile, so that a block first run
// while breakpoints are set is checked and decoded as loaded.
bool VM_ConvertBuffer(VMBuffer* buffer);

// The debug loop's test before each instruction: true when the run must stop for a single step
// (the request is then cleared and the step type reset).
bool VM_SingleStepStops(VMExec* exec);

// String index of the watch being evaluated, or null outside its string table.
const char* VM_WatchString(int index);
