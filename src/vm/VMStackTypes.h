// The load check of the stack slots a block's instructions read: every handler takes a slot as
// the type its instruction names (a string slot is a holder's pointer, a value slot a value
// that may hold a pointer), so the check follows every path and refuses an instruction that
// would read a slot of another kind or a type its handler does not take.
#pragma once

#include <cstdint>

// Null when every instruction of code (which passed the structural checks of VMBuffer_Check)
// reads, on every path from the start, the kinds of slots its types name; else why not, with
// the byte offset of the offending instruction in *at. Exception handlers are checked with the
// stack of the try hook's calls that name them by constants. handlers (may be null; one byte
// per word, cleared) gets VM_MARK_HANDLER at each such handler's entry and VM_MARK_TRY at each
// such call.
const char* VM_CheckStackTypes(const uint8_t* code, uint32_t size, uint32_t* at, uint8_t* handlers);
