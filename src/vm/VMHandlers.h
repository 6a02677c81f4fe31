// The instruction handlers and the stack helpers they share. Stack slots of 4 bytes sit beside
// values and pointers, so a slot may lie at any 4-byte boundary: every slot is read and
// written by copying, never through a typed pointer.
#pragma once

#include "core/GameFlags.h"
#include "core/RValue.h"
#include "core/Script.h"
#include "core/ValueArray.h"
#include "core/Variables.h"
#include "vm/VM.h"

#include <cstring>

// ---- Slots ----

template <class T>
inline T VM_Load(const uint8_t* p)
{
    T v;
    memcpy(&v, p, sizeof v);
    return v;
}
template <class T>
inline void VM_Store(uint8_t* p, const T& v)
{
    memcpy(p, &v, sizeof v);
}
// Copies the 16 bytes of a value slot in two halves.
// NOTE: a value is usually written in halves (the payload, then flags and kind together), and a
// single 16-byte read of it would wait for both writes to complete.
inline void VM_CopySlot(void* dst, const void* src)
{
    uint64_t low, high;
    memcpy(&low, src, 8);
    memcpy(&high, (const uint8_t*)src + 8, 8);
    // Keeps the halves apart: the compiler would otherwise merge them into one 16-byte copy.
    asm("" : "+r"(low), "+r"(high));
    memcpy(dst, &low, 8);
    memcpy((uint8_t*)dst + 8, &high, 8);
}
// A value slot copied out to v; an array the slot owned is owned by v now.
inline void VM_LoadValue(RValue* v, const uint8_t* slot)
{
    VM_CopySlot(v, slot);
    if ((v->kind & KIND_MASK) == KIND_ARRAY && v->pRefArray && v->pRefArray->m_pOwner == (const RValue*)(const void*)slot)
        v->pRefArray->m_pOwner = v;
}
// v moved into a value slot; an array v owned is owned by the slot now.
// NOTE: the copy goes field by field: v has usually just been written that way (by a getter, a
// built-in function), and a 16-byte read of it would wait for those writes to complete.
inline void VM_StoreValue(uint8_t* slot, RValue* v)
{
    if ((v->kind & KIND_MASK) == KIND_ARRAY && v->pRefArray && v->pRefArray->m_pOwner == v)
        v->pRefArray->m_pOwner = (RValue*)(void*)slot;
    memcpy(slot, &v->v64, 8);
    memcpy(slot + 8, &v->flags, 4);
    memcpy(slot + 12, &v->kind, 4);
}
// A counted copy of src into a value slot.
inline void VM_CopyToSlot(uint8_t* slot, const RValue* src)
{
    RValue v;
    COPY_RValue(&v, src);
    VM_StoreValue(slot, &v);
}
// Releases what a value slot holds and leaves it undefined.
inline void VM_FreeSlot(uint8_t* slot)
{
    RValue v;
    VM_LoadValue(&v, slot);
    FREE_RValue(&v);
    VM_StoreValue(slot, &v);
}

// Reports "VM stack underflow" at the current instruction; false.
bool VM_StackUnderflow(VMExec* exec);
// True when bytes can be popped from sp without reaching into the current call's record;
// otherwise reports "VM stack underflow" and gives false.
inline bool VM_CanPop(VMExec* exec, const uint8_t* sp, size_t bytes)
{
    if (sp <= exec->pStackStart && (size_t)(exec->pStackStart - sp) >= bytes) [[likely]]
        return true;
    return VM_StackUnderflow(exec);
}
// A new string holder for text (null text: the empty string) as a stack slot's pointer.
RefString* VM_NewString(const char* text);

// Moves the run to byte offset target of the current code (a branch).
inline void VM_Jump(VMExec* exec, int32_t target)
{
    exec->pos = target;
    exec->nextIndex = target < exec->codeSize ? exec->pIndexTable[target / 4] : 0;
}
// The target of a branch or environment word at the current instruction.
inline int32_t VM_BranchTarget(const VMExec* exec, uint32_t op) { return exec->current + 4 * VM_Offset23(op); }

// ---- Handlers (see the opcode table in VMBuffer.h) ----

#define VM_HANDLER(name) uint8_t* name(uint32_t op, uint8_t* sp, const uint8_t* operand, VMExec* exec)

VM_HANDLER(DoPush);
VM_HANDLER(DoPushLocal);
VM_HANDLER(DoPushGlobal);
VM_HANDLER(DoPushBuiltin);
VM_HANDLER(DoPushImmediate);
VM_HANDLER(DoPop);
VM_HANDLER(DoPopLocalVariable);
VM_HANDLER(DoDup);
VM_HANDLER(DoPopNull);
VM_HANDLER(DoConv);
VM_HANDLER(DoConvIntToVariable);
VM_HANDLER(DoMul);
VM_HANDLER(DoDiv);
VM_HANDLER(DoRem);
VM_HANDLER(DoMod);
VM_HANDLER(DoAdd);
VM_HANDLER(DoSub);
VM_HANDLER(DoAnd);
VM_HANDLER(DoOr);
VM_HANDLER(DoXor);
VM_HANDLER(DoNeg);
VM_HANDLER(DoNot);
VM_HANDLER(DoShl);
VM_HANDLER(DoShr);
VM_HANDLER(DoSet);
VM_HANDLER(DoBranch);
VM_HANDLER(DoBranchTrue);
VM_HANDLER(DoBranchFalse);
VM_HANDLER(DoCall);
VM_HANDLER(DoCallLibrary);
VM_HANDLER(DoCallQSL);
VM_HANDLER(DoPushEnv);
VM_HANDLER(DoPopEnv);
VM_HANDLER(DoRet);
VM_HANDLER(DoExit);
VM_HANDLER(DoBreak);

// The exception check after an instruction (object mode): the catching run resumes at its
// handler with the exception value on top (false); any other run ends every call level inside
// it and must leave its loop (true).
bool VM_ExceptionLeaves(VMExec* exec, uint8_t*& sp);
// Drops the with-environments of call levels above depth, and those of level depth whose word
// lies below the stack position below (null: none of them), freeing their lists; self and
// other are left as they are. A negative depth drops every one and the run's storage for them.
void VM_DropWithFrames(VMExec* exec, int depth, const uint8_t* below);
// The end of either loop at stack pointer sp: restores g_ArgumentCount, leaves the
// with-environments and hands a returned value to result (may be null).
inline void VM_EndLoop(VMExec* exec, RValue* result, uint8_t* sp, int savedCount)
{
    g_ArgumentCount = savedCount;
    if (exec->pWith)
        VM_DropWithFrames(exec, -1, nullptr);
    if (result && exec->hasResult && exec->pStackStart - sp >= (ptrdiff_t)sizeof(RValue)) {
        FREE_RValue(result);
        VM_LoadValue(result, sp);
        exec->hasResult = false;
        exec->stopped = true;
    }
}
// A new locals object of slots slots for a run of buffer; null when nothing can reach it.
inline KZObjectBase* VM_NewLocals(const VMBuffer* buffer, int slots)
{
    // NOTE: a block none of whose instructions reaches its locals runs without them, unless the
    // object mode (closures and the arguments object hold on to them) or a debugger (which
    // shows them) may look.
    if (!buffer->m_usesLocals && !g_fJSGarbageCollection && !g_pServer)
        return nullptr;
    return KZAllocLocalStackNew(slots);
}

// push.v and pop.v.v of an access decoded at load (scope in the word, no index): the same
// reads, stores and messages as DoPush and DoPop.
uint8_t* VM_PushDecoded(VMExec* exec, int scope, int id, uint8_t* sp);
uint8_t* VM_PopDecoded(VMExec* exec, int scope, int id, uint8_t* sp);
// A value slot made unset for a read, with the access flags of the variable layer cleared.
inline void VM_StartRead(RValue* v)
{
    RV_Clear(v);
    v->kind = KIND_UNSET;
    g_fInstanceNotFound = false;
    g_fIndexOutOfRange = false;
}
// The rest of those, after the read or store of v through the decoded access (ok: it
// succeeded): the push of v at sp, or the release of v; the reports of what failed.
uint8_t* VM_FinishPush(VMExec* exec, int scope, int id, bool ok, RValue* v, uint8_t* sp);
uint8_t* VM_FinishStore(VMExec* exec, int scope, int id, bool ok, RValue* v, uint8_t* sp);

class CScript;
// Enters script with argc arguments at args (on the stack) inside the run: writes the frame
// record and switches the run to the script's code. The new stack pointer.
uint8_t* DoCallScript(CScript* script, int argc, uint8_t* args, VMExec* exec, KZObjectBase* locals,
                      KZObjectBase* arguments);
// Returns from the current script without a value: restores the caller and releases the
// callee's arguments. The address just past the arguments.
uint8_t* PerformReturn(VMExec* exec);
// PerformReturn, then the number 0 pushed as the call's value (exit, or a script that ran past
// its end); the new stack pointer.
uint8_t* VM_ReturnZero(VMExec* exec);
