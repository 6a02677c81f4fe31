// The instruction handlers and the stack helpers they share. Stack slots of 4 bytes sit beside
// values and pointers, so a slot may lie at any 4-byte boundary: every slot is read and
// written by copying, never through a typed pointer.
#pragma once

#include "core/RValue.h"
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
// A value slot copied out to v; an array the slot owned is owned by v now.
inline void VM_LoadValue(RValue* v, const uint8_t* slot)
{
    memcpy(v, slot, sizeof(RValue));
    if ((v->kind & KIND_MASK) == KIND_ARRAY && v->pRefArray && v->pRefArray->m_pOwner == (const RValue*)(const void*)slot)
        v->pRefArray->m_pOwner = v;
}
// v moved into a value slot; an array v owned is owned by the slot now.
inline void VM_StoreValue(uint8_t* slot, RValue* v)
{
    if ((v->kind & KIND_MASK) == KIND_ARRAY && v->pRefArray && v->pRefArray->m_pOwner == v)
        v->pRefArray->m_pOwner = (RValue*)(void*)slot;
    memcpy(slot, v, sizeof(RValue));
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

// True when bytes can be popped from sp without reaching into the current call's record;
// otherwise reports "VM stack underflow" and gives false.
bool VM_CanPop(VMExec* exec, const uint8_t* sp, size_t bytes);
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

class CScript;
// Enters script with argc arguments at args (on the stack) inside the run: writes the frame
// record and switches the run to the script's code. The new stack pointer.
uint8_t* DoCallScript(CScript* script, int argc, uint8_t* args, VMExec* exec, KZObjectBase* locals,
                      KZObjectBase* arguments);
// Returns from the current script without a value: restores the caller and releases the
// callee's arguments. The address just past the arguments.
uint8_t* PerformReturn(VMExec* exec);
