// With-environments: DoPushEnv collects the instances a target names and enters a with-frame;
// DoPopEnv moves the body to the next instance or leaves the frame. The frames live in the
// run (VMExec::pWith), out of reach of the bytecode; the value stack holds one word per frame
// where the frame would lie, and a popenv leaves only the innermost frame of its own call level
// when the stack is back at that word: anything else is an error, so no value on the stack can
// pose as a frame, an instance or a list to free.

#include "core/MemoryManager.h"
#include "gameloop/Instance.h"
#include "gameloop/WithIterator.h"
#include "vm/VMHandlers.h"

namespace {

constexpr size_t WORD = sizeof(intptr_t);

intptr_t FromEnd(const VMExec* exec, const uint8_t* p) { return exec->pStack + exec->stackSize - p; }

// Enters a frame whose word goes below sp; the new stack pointer, or null after an error.
uint8_t* Enter(VMExec* exec, uint8_t* sp, const SVMWithFrame& frame)
{
    if (exec->withCount == exec->withCapacity) {
        int grown = exec->withCapacity ? 2 * exec->withCapacity : 8;
        if (!MemoryManager::SetLength((void**)&exec->pWith, sizeof(SVMWithFrame) * (size_t)grown, __FILE__, __LINE__)) {
            VMError(exec, "VM stack overflow");
            return nullptr;
        }
        exec->withCapacity = grown;
    }
    sp -= WORD;
    VM_Store(sp, (intptr_t)exec->withCount);
    SVMWithFrame& f = exec->pWith[exec->withCount++];
    f = frame;
    f.stackPos = FromEnd(exec, sp);
    f.depth = exec->callDepth;
    return sp;
}

// Leaves the innermost frame: frees its list, restores self and other, pops its word.
uint8_t* Leave(VMExec* exec, uint8_t* sp)
{
    SVMWithFrame& f = exec->pWith[--exec->withCount];
    MemoryManager::Free(f.pList);
    exec->pSelf = f.pSelf;
    exec->pOther = f.pOther;
    return sp + WORD;
}

} // namespace

void VM_DropWithFrames(VMExec* exec, int depth, const uint8_t* below)
{
    const intptr_t limit = below ? FromEnd(exec, below) : INTPTR_MAX;
    while (exec->withCount > 0) {
        const SVMWithFrame& f = exec->pWith[exec->withCount - 1];
        if (f.depth < depth || (f.depth == depth && f.stackPos <= limit))
            break;
        MemoryManager::Free(f.pList);
        --exec->withCount;
    }
    if (depth < 0) {
        MemoryManager::Free(exec->pWith);
        exec->pWith = nullptr;
        exec->withCapacity = 0;
    }
}

VM_HANDLER(DoPushEnv)
{
    SVMWithFrame frame{};
    frame.pSelf = exec->pSelf;
    frame.pOther = exec->pOther;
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
        uint8_t* entered = Enter(exec, sp, frame);
        if (!entered)
            return sp;
        exec->pOther = exec->pSelf;
        exec->pSelf = v.pObj;
        return entered;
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
    int n = 0;
    SWithIterator it{};
    CInstance* self = reinterpret_cast<CInstance*>(exec->pSelf);
    CInstance* other = reinterpret_cast<CInstance*>(exec->pOther);
    if (target != -4 && target >= -6)
        n = KZQSL_NewWithIterator(&it, &self, &other, target);
    // The iterator holds the first n - 1 collected after a null entry and makes the last self:
    // two run in collection order, more from the last collected back to the first.
    CInstance* first = self;
    if (n == 2) {
        first = it.m_pList[1];
        frame.pNext = self;
    }
    if (n >= 3) {
        frame.pList = it.m_pList;
        frame.pCursor = it.m_pList + n;
    } else {
        MemoryManager::Free(it.m_pList);
    }
    uint8_t* entered = Enter(exec, sp, frame);
    if (!entered) {
        MemoryManager::Free(frame.pList);
        return sp;
    }
    if (n <= 0) {
        // Nothing to visit: on to the popenv, which leaves the frame.
        VM_Jump(exec, VM_BranchTarget(exec, op));
        return entered;
    }
    exec->pOther = reinterpret_cast<KZObjectBase*>(other);
    exec->pSelf = reinterpret_cast<KZObjectBase*>(first);
    return entered;
}

VM_HANDLER(DoPopEnv)
{
    SVMWithFrame* f = exec->withCount > 0 ? &exec->pWith[exec->withCount - 1] : nullptr;
    if (!f || f->depth != exec->callDepth || f->stackPos != FromEnd(exec, sp)) {
        VMError(exec, "DoPopEnv :: no with-environment to leave in %s at byte %d", exec->pName ? exec->pName : "<unknown>",
                exec->current);
        return sp;
    }
    if (((op >> 16) & 0xFF) == 0xF0)
        return Leave(exec, sp); // the leave form: out of the body, whatever is left to visit
    CInstance* inst = nullptr;
    if (f->pList) {
        if (f->pCursor > f->pList)
            inst = *--f->pCursor;
    } else {
        inst = f->pNext;
        f->pNext = nullptr;
    }
    if (!inst)
        return Leave(exec, sp);
    exec->pSelf = reinterpret_cast<KZObjectBase*>(inst);
    VM_Jump(exec, VM_BranchTarget(exec, op));
    return sp;
}
