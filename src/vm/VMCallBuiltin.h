// The call of a built-in function from bytecode, shared by the call handler and the release
// loop: the common case (the arguments on the stack serve as the function's array) inline,
// everything else (arguments to pad, the profiler) through VM_CallBuiltinSlow.
#pragma once

#include "core/Functions.h"
#include "core/StackTrace.h"
#include "vm/Profiler.h"
#include "vm/VMHandlers.h"

// Calls r with its result cleared to the number 0 and argc arguments at args, which lie on the
// stack from sp on; the run's call state is set around the call.
inline void VM_InvokeBuiltin(RFunction* r, RValue& result, int argc, RValue* args, uint8_t* sp, VMExec* exec)
{
    RV_SetReal(&result, 0.0);
    RFunction* outer = g_pFunction;
    g_pFunction = r;
    // A try hook records where the statement's stack began: below the call's arguments. The
    // argument array tells the try helpers that this run called them, not native code.
    exec->pCallBase = sp + sizeof(RValue) * (size_t)argc;
    exec->pCallArgs = args;
    {
        SKZStackTrace trace(r->name, -1);
        if (r->function)
            r->function(result, reinterpret_cast<CInstance*>(exec->pSelf), reinterpret_cast<CInstance*>(exec->pOther), argc,
                        args);
    }
    g_pFunction = outer;
    g_pCurrentExec = exec;
    exec->pCallBase = nullptr;
    exec->pCallArgs = nullptr;
}

// The same call where its arguments must first be copied or padded, or it is profiled.
uint8_t* VM_CallBuiltinSlow(int f, int argc, uint8_t* sp, VMExec* exec);

// The call of r with its argc arguments at sp (aligned, all on the stack, as many as r takes or
// more): they serve as its array and are replaced by its result.
inline uint8_t* VM_CallBuiltinInPlace(RFunction* r, int argc, uint8_t* sp, VMExec* exec)
{
    auto* args = (RValue*)(void*)sp;
    RValue result;
    VM_InvokeBuiltin(r, result, argc, args, sp, exec);
    if (g_fDoExceptionUnwind) {
        // NOTE: the arguments stay where they are: the exception's unwinding releases them.
        FREE_RValue(&result);
        return sp;
    }
    for (int i = 0; i < argc; ++i)
        if (RV_HoldsRef(&args[i]))
            FREE_RValue(&args[i]);
    sp += sizeof(RValue) * (size_t)argc - sizeof(RValue);
    VM_StoreValue(sp, &result);
    return sp;
}

inline uint8_t* VM_CallBuiltin(int f, int argc, uint8_t* sp, VMExec* exec)
{
    if (f < 0 || f >= the_numb || g_bProfile || the_functions[f].argumentCount > argc ||
        (uintptr_t)sp % alignof(RValue) != 0)
        return VM_CallBuiltinSlow(f, argc, sp, exec);
    if (!VM_CanPop(exec, sp, sizeof(RValue) * (size_t)argc))
        return sp;
    return VM_CallBuiltinInPlace(&the_functions[f], argc, sp, exec);
}
