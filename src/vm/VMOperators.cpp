// The arithmetic, bitwise, comparison and conversion instructions.
// TODO(bytecode operators): placeholders until those instructions exist: each reports that
// it cannot run yet, except the int-to-variable conversion, which the calls' arguments need.

#include "vm/VMHandlers.h"

namespace {

uint8_t* NotYet(const char* name, uint8_t* sp, VMExec* exec)
{
    VMError(exec, "%s :: this instruction is not available yet", name);
    return sp;
}

} // namespace

#define VM_PENDING(name) \
    VM_HANDLER(name) { return NotYet(#name, sp, exec); }

VM_PENDING(DoConv)
VM_PENDING(DoMul)
VM_PENDING(DoDiv)
VM_PENDING(DoRem)
VM_PENDING(DoMod)
VM_PENDING(DoAdd)
VM_PENDING(DoSub)
VM_PENDING(DoAnd)
VM_PENDING(DoOr)
VM_PENDING(DoXor)
VM_PENDING(DoNeg)
VM_PENDING(DoNot)
VM_PENDING(DoShl)
VM_PENDING(DoShr)
VM_PENDING(DoSet)

VM_HANDLER(DoConvIntToVariable)
{
    if (!VM_CanPop(exec, sp, 4))
        return sp;
    RValue v;
    RV_SetReal(&v, VM_Load<int32_t>(sp));
    sp -= sizeof(RValue) - 4;
    VM_Store(sp, v);
    return sp;
}

