// The check a watch's bytecode passes before it runs. A watch comes from the debugger, not from
// the data file: its instructions must act on stack slots of the kinds they read (a number is
// never read as a string or a value, nor a value as a number) on every path through the code,
// so that running it can end only in an interpreter error ("Unable to evaluate").
#pragma once

#include <cstdint>

// The longest watch code checked (longer code is refused), and the deepest stack it may build.
constexpr uint32_t DEBUG_WATCH_CODE_LIMIT = 65536;
constexpr int DEBUG_WATCH_STACK_LIMIT = 1024;

// Null when code (which passed VMBuffer_Check) may run as a watch, else why not, with the byte
// of the offending instruction in *at.
const char* Debug_CheckWatchCode(const uint8_t* code, uint32_t size, uint32_t* at);
