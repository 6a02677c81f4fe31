// The interpreter's run: the frame and value stack of one code block run, the two loops (the
// release loop over pre-decoded handlers and the debug loop that decodes each fetched word),
// the stack's growth, the handler table and the interpreter's error report.

#include "vm/VM.h"

#include "core/Code.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/Script.h"
#include "core/VariableNames.h"
#include "gameplay/GameFunctions.h"
#include "js/JavaScript.h"
#include "vm/VMDebug.h"
#include "vm/VMHandlers.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

bool g_fVMTrace = false;
bool g_fVMUse = true;
VMExec* g_pCurrentExec = nullptr;
int64_t g_VMStepBudget = VM_NO_BUDGET;

const PFN_VMInstruction g_instructions[32] = {
    DoPush, DoPushLocal, DoPushGlobal, DoPushBuiltin, DoPushImmediate, DoPop, DoDup, DoConv,
    DoMul, DoDiv, DoRem, DoMod, DoAdd, DoSub, DoAnd, DoOr,
    DoXor, DoNeg, DoNot, DoShl, DoShr, DoSet, DoBranch, DoBranchTrue,
    DoBranchFalse, DoCall, DoPushEnv, DoPopEnv, DoRet, DoExit, DoPopNull, DoPopNull,
};

void VMError(VMExec* exec, const char* fmt, ...)
{
    char text[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    // The run ends after the current handler whichever way the error is reported.
    if (exec) {
        exec->pos = exec->codeSize;
        exec->hasResult = false;
        exec->stopped = true;
    }
    if (g_fSuppressErrors) {
        // NOTE: KZError keeps the text of the first error only while Code_Error_Occured is
        // clear, and sets it: the flag must not be set before.
        KZError("%s", text);
        return;
    }
    Code_Error_Occured = true;
    Error_Show_Action(text, true);
    if (!g_bLaunchedFromPlayer)
        exit(-1);
    KZQSL_game_end();
}

KZObjectBase* KZAllocLocalStackNew(int n)
{
    KZObjectBase* locals = KZObjectBase::Alloc((unsigned)(n > 0 ? n : 0), (int)KIND_UNSET, true);
    if (locals)
        locals->m_pScopeNext = nullptr;
    return locals;
}

bool VM_CanPop(VMExec* exec, const uint8_t* sp, size_t bytes)
{
    if ((size_t)(exec->pStackStart - sp) >= bytes && sp <= exec->pStackStart)
        return true;
    VMError(exec, "VM stack underflow in %s at byte %d", exec->pName ? exec->pName : "<unknown>", exec->current);
    return false;
}

RefString* VM_NewString(const char* text) { return new RefString(text ? text : ""); }

bool VM_EnsureStack(VMExec* exec, uint8_t*& sp, int bytes)
{
    int64_t room = sp - exec->pStack;
    if (room >= bytes)
        return true;
    int64_t size = exec->stackSize;
    // NOTE: the block doubles rather than adding a fixed step, so deep recursion copies the
    // stack a few times instead of once per few calls.
    while (size - exec->stackSize + room < bytes)
        size *= 2;
    if (size > VM_STACK_LIMIT) {
        VMError(exec, "VM stack overflow");
        return false;
    }
    auto* block = (uint8_t*)MemoryManager::AllocAligned((size_t)size, 16, __FILE__, __LINE__, false);
    if (!block) {
        VMError(exec, "VM stack overflow");
        return false;
    }
    uint8_t* old = exec->pStack;
    uint8_t* moved = block + (size - exec->stackSize);
    memcpy(moved, old, (size_t)exec->stackSize);
    intptr_t delta = moved - old;
    sp += delta;
    exec->pStackStart += delta;
    if ((uint8_t*)Argument >= old && (uint8_t*)Argument < old + exec->stackSize)
        Argument = (RValue*)(void*)((uint8_t*)Argument + delta);
    MemoryManager::Free(old);
    exec->pStack = block;
    exec->stackSize = (int32_t)size;
    return true;
}

namespace {

// Runs of VM::Exec under way, each inside the one before.
int s_nestedRuns = 0;

// The exception check after each instruction (object mode): the catching run resumes at its
// handler with the exception value on top; any other run ends every call level inside it and
// leaves its loop.
bool ExceptionLeaves(VMExec* exec, uint8_t*& sp)
{
    if (!g_fDoExceptionUnwind)
        return false;
    if (exec != g_caughtExec) {
        while (exec->callDepth > 0)
            sp = PerformReturn(exec);
        return true;
    }
    sp = JS_EnterHandler(exec);
    return false;
}

// Both loops: the release loop runs the pre-decoded handlers, the debug loop the handler of
// each fetched word's opcode (so words patched at run time are seen).
template <bool Debug>
void RunLoop(VMExec* exec, RValue* result)
{
    int savedCount = g_ArgumentCount;
    g_pCurrentExec = exec;
    uint8_t* sp = exec->pStackStart;
    exec->nextIndex = exec->pos < exec->codeSize ? exec->pIndexTable[exec->pos / 4] : 0;
    for (;;) {
        while (exec->pos < exec->codeSize) {
            if (sp - exec->pStack < VM_STACK_RESERVE && !VM_EnsureStack(exec, sp, VM_STACK_RESERVE))
                break;
            exec->current = exec->pos;
            uint32_t op = VM_Load<uint32_t>(exec->pCode + exec->pos);
            exec->pos += (int32_t)VM_InstructionLength(op);
            PFN_VMInstruction handler = exec->pHandlers[exec->nextIndex++];
            if (Debug) {
                if (g_VMStepBudget != VM_NO_BUDGET && g_VMStepBudget-- == 0) {
                    g_VMStepBudget = 0;
                    VMError(exec, "%s ran past its budget of instructions", exec->pName ? exec->pName : "<unknown>");
                    break;
                }
                handler = g_instructions[VM_Opcode(op)];
                g_pCurrentExec = exec;
                if (g_pServer && VM_SingleStepStops(exec)) {
                    // The step word stands in for the instruction, which the break handler
                    // runs once the debugger lets the game go on.
                    op = VM_STEP_WORD;
                    exec->pos = exec->current + 4;
                    handler = DoBreak;
                }
            }
            sp = handler(op, sp, exec->pCode + exec->current + 4, exec);
            if (Debug)
                g_pCurrentExec = exec;
            if (ExceptionLeaves(exec, sp))
                break;
        }
        if (exec->callDepth <= 0)
            break;
        if (exec->stopped) {
            // NOTE: the calls are unwound, not abandoned, so their locals and arguments go.
            while (exec->callDepth > 0)
                sp = PerformReturn(exec);
            exec->pos = exec->codeSize;
            break;
        }
        // A called script ran past its end: it returns the number 0.
        sp = PerformReturn(exec) - sizeof(RValue);
        RValue zero;
        RV_SetReal(&zero, 0.0);
        VM_Store(sp, zero);
    }
    g_ArgumentCount = savedCount;
    if (result && exec->hasResult && exec->pStackStart - sp >= (ptrdiff_t)sizeof(RValue)) {
        FREE_RValue(result);
        VM_LoadValue(result, sp);
        exec->hasResult = false;
        exec->stopped = true;
    }
}

void FreeOwnedLocals(VMExec* exec)
{
    if (exec->localsHold == 0 && exec->pLocals) {
        KZObjectBase::Free(exec->pLocals);
        exec->pLocals = nullptr;
    }
}

} // namespace

void VM::ExecRelease(VMExec* exec, RValue* result)
{
    RunLoop<false>(exec, result);
    FreeOwnedLocals(exec);
}

void VM::ExecDebug(VMExec* exec, RValue* result, bool releaseLocals)
{
    RunLoop<true>(exec, result);
    if (releaseLocals)
        FreeOwnedLocals(exec);
}

bool VM::Exec(CCode* code, KZObjectBase* self, KZObjectBase* other, RValue* result, KZObjectBase* locals, int argc,
              RValue* args, int, KZObjectBase* argumentsObject)
{
    if (!code || !code->m_pVM)
        return false;
    VMBuffer* buffer = code->m_pVM;
    const char* name = code->m_pName ? code->m_pName : "<unknown>";
    if (!VM_ConvertBuffer(buffer)) {
        VMError(nullptr, "bytecode of %s cannot run: %s (byte %u)", name, buffer->m_pCheckError, buffer->m_checkErrorAt);
        return false;
    }
    if (argc < 0 || (argc > 0 && !args))
        argc = 0;
    if (g_fVMTrace)
        dbg_csol->Output("script = %s\n", name);

    VMExec exec{};
    int64_t needed = (int64_t)sizeof(RValue) * (1 + argc) + (int64_t)sizeof(SVMFrameRecord) + VM_STACK_RESERVE;
    int64_t size = VM_STACK_INITIAL;
    while (size < needed)
        size *= 2;
    if (size > VM_STACK_LIMIT || s_nestedRuns >= VM_MAX_NESTED_RUNS) {
        VMError(nullptr, "VM stack overflow");
        return false;
    }
    exec.pStack = (uint8_t*)MemoryManager::AllocAligned((size_t)size, 16, __FILE__, __LINE__, false);
    if (!exec.pStack)
        return false;
    exec.stackSize = (int32_t)size;
    exec.pSelf = self;
    exec.pOther = other;
    exec.pBuffer = buffer;
    exec.pCode = buffer->m_pBuffer;
    exec.codeSize = buffer->m_size;
    exec.pDebugInfo = code->m_pVMDebugInfo;
    exec.pSource = code->m_pSource;
    exec.pName = name;
    exec.pHandlers = buffer->m_pConvertedBuffer;
    exec.pIndexTable = buffer->m_pJumpBuffer;

    // The arguments at the top, under 16 unused bytes; the bottom frame record below them.
    uint8_t* top = exec.pStack + size - sizeof(RValue);
    auto* argv = (RValue*)(void*)(top - sizeof(RValue) * (size_t)argc);
    for (int i = 0; i < argc; ++i)
        COPY_RValue(&argv[i], &args[i]);
    int savedCount = g_ArgumentCount;
    RValue* savedArgument = Argument;
    g_ArgumentCount = argc;
    Argument = argv;
    auto* record = (SVMFrameRecord*)(void*)((uint8_t*)argv - sizeof(SVMFrameRecord));
    memset(record, 0, sizeof *record);
    record->stackStart = -1;
    record->argument = -1;
    exec.pStackStart = (uint8_t*)record;
    exec.pos = 0;
    exec.callDepth = 0;

    if (g_pCurrentExec)
        g_pCurrentExec->pNext = &exec;
    exec.pPrev = g_pCurrentExec;
    exec.pNext = nullptr;
    g_pCurrentExec = &exec;

    if (locals) {
        exec.pLocals = locals;
        exec.localsHold = 1;
    } else {
        int slots = g_nLocalVariables > buffer->m_numLocalVarsUsed ? g_nLocalVariables : buffer->m_numLocalVarsUsed;
        exec.pLocals = KZAllocLocalStackNew(slots);
        exec.localsHold = 0;
    }
    if (g_fJSGarbageCollection && exec.pLocals && exec.pLocals->m_numSlots > 0) {
        if (RValue* slot0 = exec.pLocals->GetSlotCell(0)) {
            FREE_RValue(slot0);
            slot0->pObj = argumentsObject;
            slot0->flags = ERV_Enumerable | ERV_Writable;
            slot0->kind = KIND_OBJECT;
        }
    }

    ++s_nestedRuns;
    if (g_pServer)
        ExecDebug(&exec, result, false);
    else
        ExecRelease(&exec, result);
    --s_nestedRuns;

    if (exec.pPrev)
        exec.pPrev->pNext = nullptr;
    g_pCurrentExec = exec.pPrev;
    // The run's copies of the arguments (the block may have moved) and the outermost level's
    // try records (a return from inside a try leaves them).
    argv = (RValue*)(void*)(exec.pStack + exec.stackSize - sizeof(RValue) * (size_t)(1 + argc));
    record = (SVMFrameRecord*)(void*)((uint8_t*)argv - sizeof(SVMFrameRecord));
    JS_EndTryLevel(&exec, 0, record->pTry);
    record->pTry = nullptr;
    for (int i = 0; i < argc; ++i)
        FREE_RValue(&argv[i]);
    g_ArgumentCount = savedCount;
    Argument = savedArgument;
    FreeOwnedLocals(&exec);
    MemoryManager::Free(exec.pStack);
    return true;
}
