// With-environments: DoPushEnv collects the instances a target names and leaves a with-frame
// on the stack (the saved self and other, and what comes next); DoPopEnv moves the body to the
// next instance or removes the frame. Frame words are pointer-sized: from the top, the next
// word (0 none, -1 a list follows, else the next instance), for a list its cursor and block,
// then the saved other and self.

#include "core/MemoryManager.h"
#include "gameloop/Instance.h"
#include "gameloop/WithIterator.h"
#include "vm/VMHandlers.h"

namespace {

constexpr intptr_t NEXT_NONE = 0;
constexpr intptr_t NEXT_LIST = -1;
constexpr size_t WORD = sizeof(intptr_t);

uint8_t* PushWord(uint8_t* sp, intptr_t w)
{
    sp -= WORD;
    VM_Store(sp, w);
    return sp;
}

// Restores other and self from the two words at sp; the address past them.
uint8_t* RestoreSelfOther(VMExec* exec, uint8_t* sp)
{
    exec->pOther = VM_Load<KZObjectBase*>(sp);
    exec->pSelf = VM_Load<KZObjectBase*>(sp + WORD);
    return sp + 2 * WORD;
}

} // namespace

VM_HANDLER(DoPushEnv)
{
    if (op & 0x00800000u) {
        // Object form: the object value on top becomes self.
        if (!VM_CanPop(exec, sp, sizeof(RValue)))
            return sp;
        RValue v;
        VM_LoadValue(&v, sp);
        sp += sizeof(RValue);
        if ((v.kind & KIND_MASK) != KIND_OBJECT || !v.pObj) {
            FREE_RValue(&v);
            VMError(exec, "FOo");
            return sp;
        }
        sp = PushWord(sp, (intptr_t)exec->pSelf);
        sp = PushWord(sp, (intptr_t)exec->pOther);
        sp = PushWord(sp, NEXT_NONE);
        exec->pOther = exec->pSelf;
        exec->pSelf = v.pObj;
        return sp;
    }
    if (!VM_CanPop(exec, sp, 4))
        return sp;
    int target = VM_Load<int32_t>(sp);
    sp += 4;
    if (target == -7) {
        VMError(exec, "Cannot use local in with statement");
        return sp;
    }
    if (target == -5) {
        VMError(exec, "Cannot use global in with statement");
        return sp;
    }
    sp = PushWord(sp, (intptr_t)exec->pSelf);
    sp = PushWord(sp, (intptr_t)exec->pOther);
    int n = 0;
    SWithIterator it{};
    CInstance* self = reinterpret_cast<CInstance*>(exec->pSelf);
    CInstance* other = reinterpret_cast<CInstance*>(exec->pOther);
    if (target != -4 && target >= -6)
        n = KZQSL_NewWithIterator(&it, &self, &other, target);
    if (n <= 0) {
        MemoryManager::Free(it.m_pList);
        sp = PushWord(sp, NEXT_NONE);
        VM_Jump(exec, VM_BranchTarget(exec, op));
        return sp;
    }
    // The iterator holds the first n - 1 collected after a null entry and makes the last self.
    exec->pOther = reinterpret_cast<KZObjectBase*>(other);
    if (n == 1) {
        MemoryManager::Free(it.m_pList);
        exec->pSelf = reinterpret_cast<KZObjectBase*>(self);
        return PushWord(sp, NEXT_NONE);
    }
    if (n == 2) {
        exec->pSelf = reinterpret_cast<KZObjectBase*>(it.m_pList[1]);
        MemoryManager::Free(it.m_pList);
        sp = PushWord(sp, NEXT_NONE);
        return PushWord(sp, (intptr_t)self);
    }
    exec->pSelf = reinterpret_cast<KZObjectBase*>(self);
    sp = PushWord(sp, (intptr_t)it.m_pList);
    sp = PushWord(sp, (intptr_t)(it.m_pList + n));
    return PushWord(sp, NEXT_LIST);
}

VM_HANDLER(DoPopEnv)
{
    if (!VM_CanPop(exec, sp, WORD))
        return sp;
    intptr_t next = VM_Load<intptr_t>(sp);
    if (((op >> 16) & 0xFF) == 0xF0) {
        // Leave form: out of the body, whatever is left to visit.
        if (next == NEXT_LIST) {
            if (!VM_CanPop(exec, sp, 5 * WORD))
                return sp;
            MemoryManager::Free(VM_Load<void*>(sp + 2 * WORD));
            return RestoreSelfOther(exec, sp + 3 * WORD);
        }
        while (VM_Load<intptr_t>(sp) != NEXT_NONE) {
            sp += WORD;
            if (!VM_CanPop(exec, sp, WORD))
                return sp;
        }
        if (!VM_CanPop(exec, sp, 3 * WORD))
            return sp;
        return RestoreSelfOther(exec, sp + WORD);
    }
    if (next == NEXT_NONE) {
        if (!VM_CanPop(exec, sp, 3 * WORD))
            return sp;
        return RestoreSelfOther(exec, sp + WORD);
    }
    if (next == NEXT_LIST) {
        if (!VM_CanPop(exec, sp, 5 * WORD))
            return sp;
        auto** cursor = VM_Load<CInstance**>(sp + WORD);
        auto** block = VM_Load<CInstance**>(sp + 2 * WORD);
        CInstance* inst = cursor > block ? *--cursor : nullptr;
        if (inst) {
            VM_Store(sp + WORD, cursor);
            exec->pSelf = reinterpret_cast<KZObjectBase*>(inst);
            VM_Jump(exec, VM_BranchTarget(exec, op));
            return sp;
        }
        MemoryManager::Free(block);
        return RestoreSelfOther(exec, sp + 3 * WORD);
    }
    exec->pSelf = reinterpret_cast<KZObjectBase*>(next);
    VM_Jump(exec, VM_BranchTarget(exec, op));
    return sp + WORD;
}
