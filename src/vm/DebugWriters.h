// The debugger's state writers: the running program's values, variables, instances, call
// stack, structure counts, render states and container pages serialised into a reply buffer,
// and the pokes that change one container element. Arrays, pointers and objects are written as
// handles of the connection (vm/DebugWrite.h), code positions as code addresses (vm/VMDebug.h).
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CInstance;
class IBuffer;
class KZObjectBase;
struct VMExec;

// Bits of the flags word of the runtime-state writers.
enum eDbgStateFlags : int {
    DBG_STATE_INSTANCES = 1,
    DBG_STATE_RENDER = 2,
    DBG_STATE_SURFACES = 4,
    DBG_STATE_GLOBALS = 8,
    DBG_STATE_LOCALS = 16,
    DBG_STATE_SELF = 32,
    DBG_STATE_CALLSTACK = 64,
};

// Key bases of the variable blocks.
constexpr int DBG_KEY_INSTANCE = 100000;
constexpr int DBG_KEY_LOCAL = 200000;
// Elements of a container page, and the cells a whole grid may have to be sent at once.
constexpr int DBG_PAGE = 50;
constexpr int DBG_GRID_CELLS = 400;

namespace VM {

// The value: its kind word, then its payload by kind.
void WriteRValueToBuffer(IBuffer* buffer, const RValue* value);
// Counted blocks of {key, value}; just the count 0 without the flag or the object.
void GetLocalVariables(IBuffer* buffer, KZObjectBase* locals, bool flag, int keyBase);
void GetInstanceVariables(IBuffer* buffer, KZObjectBase* object, bool flag, int keyBase);
void GetGlobalVariables(IBuffer* buffer, bool flag);
void GetObjectBaseVariables(IBuffer* buffer, KZObjectBase* object, bool flag);
// The 79 built-in values of an instance, then its variable block.
void WriteInstanceBuiltInVariables(IBuffer* buffer, CInstance* inst);
// The current arguments and the caller frames; the single u32 0xFFFFFFFF without the flag.
void WriteCallStack(IBuffer* buffer, VMExec* exec, bool flag);
// The full state of a paused game and the short state of a running one.
void GetRuntimeState(IBuffer* buffer, int flags);
void GetRuntimeStateRealtime(IBuffer* buffer, int flags);
// Six u32: ids handed out for lists, stacks, maps, queues, priority queues and grids.
void GetStructureCounts(IBuffer* buffer);
// Counted {id, object index} of the running room's instances.
void GetAllInstanceIDs(IBuffer* buffer, bool flag);
void WriteRenderStates(IBuffer* buffer, bool flag);

// Writes size and the page length for a first position; the page length.
int WriteDSSizeCount(IBuffer* buffer, int size, int first);
// A container's size and one page from first, or the single u32 0xFFFFFFFF.
void GetDSList(IBuffer* buffer, int id, int first);
void GetDSStack(IBuffer* buffer, int id, int first);
void GetDSQueue(IBuffer* buffer, int id, int first);
void GetDSPriority(IBuffer* buffer, int id, int first);
void GetDSMap(IBuffer* buffer, int id, int first);
void GetDSGrid(IBuffer* buffer, int id, int first);
// One element replaced by a counted copy of value: 1, or 0 outside the container.
int PokeDSList(int id, int position, const RValue* value);
int PokeDSStack(int id, int position, const RValue* value);
int PokeDSQueue(int id, int position, const RValue* value);
int PokeDSPriority(int id, int position, const RValue* value);
int PokeDSMap(int id, int position, const RValue* value);
int PokeDSGrid(int id, int x, int y, const RValue* value);

} // namespace VM
