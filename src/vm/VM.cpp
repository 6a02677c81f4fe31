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
#include "vm/Profiler.h"
#include "vm/VMDebug.h"
#include "vm/VMHandlers.h"
#include "vm/VMOps.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

bool g_fVMTrace = false;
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

bool VM_StackUnderflow(VMExec* exec)
{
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

bool VM_ExceptionLeaves(VMExec* exec, uint8_t*& sp)
{
    if (!g_fDoExceptionUnwind)
        return false;
    if (exec != g_caughtExec) {
        while (exec->callDepth > 0)
            sp = PerformReturn(exec);
        return true;
    }
    sp = JS_EnterHandler(exec);
    // The with-bodies entered since the try began are left with the stack they lay on.
    VM_DropWithFrames(exec, exec->callDepth, sp + sizeof(RValue));
    return false;
}

// The bottom frame record of a run of argc arguments in a block of size bytes: under the
// arguments, which lie under the 16 unused bytes at its end.
static SVMFrameRecord* BottomOf(uint8_t* block, int64_t size, int argc = 0)
{
    return (SVMFrameRecord*)(void*)(block + size - sizeof(RValue) * (size_t)(1 + argc) - sizeof(SVMFrameRecord));
}

// Writes the bottom frame record of a run: its buffer null, no stack start, no arguments.
static void BottomRecord(SVMFrameRecord* record)
{
    // NOTE: field by field, which compiles to plain stores where clearing the record as a block
    // does not.
    record->pos = 0;
    record->callWord = 0;
    record->argCount = 0;
    record->stackStart = -1;
    record->pSelf = nullptr;
    record->pOther = nullptr;
    record->pArguments = nullptr;
    record->pBuffer = nullptr;
    record->pDebugInfo = nullptr;
    record->pSource = nullptr;
    record->pName = nullptr;
    record->pArgumentOutside = nullptr;
    record->pTry = nullptr;
    record->localsHold = 0;
    record->pLocals = nullptr;
    record->argShift = 0;
    record->argument = -1;
}

namespace {

// Runs of VM::Exec under way, each inside the one before.
int s_nestedRuns = 0;

// Stack blocks of finished runs, kept for the next ones (runs nest, so they are taken and given
// back last in, first out); a block that grew past SPARE_STACK_LIMIT is not kept.
constexpr int SPARE_STACKS = 8;
constexpr int SPARE_STACK_LIMIT = 4 * VM_STACK_INITIAL;
struct SSpareStack {
    uint8_t* block;
    int32_t size;
};
SSpareStack s_spare[SPARE_STACKS];
int s_spareCount = 0;

uint8_t* TakeStack(int64_t size, int32_t* got)
{
    if (s_spareCount > 0 && s_spare[s_spareCount - 1].size >= size) {
        const SSpareStack& spare = s_spare[--s_spareCount];
        *got = spare.size;
        return spare.block;
    }
    *got = (int32_t)size;
    return (uint8_t*)MemoryManager::AllocAligned((size_t)size, 16, __FILE__, __LINE__, false);
}

void GiveStack(uint8_t* block, int32_t size)
{
    if (s_spareCount < SPARE_STACKS && size <= SPARE_STACK_LIMIT)
        s_spare[s_spareCount++] = {block, size};
    else
        MemoryManager::Free(block);
}

// The debug loop: the handler of each fetched word's opcode (so words patched at run time are
// seen), with the single-step test before each instruction.
void DebugLoop(VMExec* exec, RValue* result)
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
            exec->nextIndex++;
            if (g_VMStepBudget != VM_NO_BUDGET && g_VMStepBudget-- == 0) {
                g_VMStepBudget = 0;
                VMError(exec, "%s ran past its budget of instructions", exec->pName ? exec->pName : "<unknown>");
                break;
            }
            PFN_VMInstruction handler = g_instructions[VM_Opcode(op)];
            g_pCurrentExec = exec;
            if (g_pServer && VM_SingleStepStops(exec)) {
                // The step word stands in for the instruction, which the break handler runs
                // once the debugger lets the game go on.
                op = VM_STEP_WORD;
                exec->pos = exec->current + 4;
                handler = DoBreak;
            }
            sp = handler(op, sp, exec->pCode + exec->current + 4, exec);
            g_pCurrentExec = exec;
            if (VM_ExceptionLeaves(exec, sp))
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
        sp = VM_ReturnZero(exec);
    }
    VM_EndLoop(exec, result, sp, savedCount);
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
    VM_RunOps(exec, result);
    FreeOwnedLocals(exec);
}

void VM::ExecDebug(VMExec* exec, RValue* result, bool releaseLocals)
{
    DebugLoop(exec, result);
    if (releaseLocals)
        FreeOwnedLocals(exec);
}

namespace {

// The state of a fresh run of code's buffer on self and other, but for its stack, frame record,
// locals and links. NOTE: every field is set, one by one: clearing the whole record costs more
// than the rest of a short event's run.
[[gnu::always_inline]] inline void StartState(VMExec& exec, const CCode* code, VMBuffer* buffer, const char* name,
                                              KZObjectBase* self, KZObjectBase* other)
{
    exec.pSelf = self;
    exec.pOther = other;
    exec.pReserved = nullptr;
    exec.pBuffer = buffer;
    exec.pCode = buffer->m_pBuffer;
    exec.codeSize = buffer->m_size;
    exec.callWord = 0;
    exec.pDebugInfo = code->m_pVMDebugInfo;
    exec.pSource = code->m_pSource;
    exec.pName = name;
    exec.nextIndex = 0;
    exec.current = 0;
    exec.pHandlers = buffer->m_pConvertedBuffer;
    exec.pIndexTable = buffer->m_pJumpBuffer;
    exec.pOps = buffer->m_pOps;
    exec.pCallBase = nullptr;
    exec.pCallArgs = nullptr;
    exec.hasResult = false;
    exec.stopped = false;
    exec.pWith = nullptr;
    exec.withCount = 0;
    exec.withCapacity = 0;
    exec.pos = 0;
    exec.callDepth = 0;
}

// Makes exec the current run, inside the one that was.
[[gnu::always_inline]] inline void EnterRun(VMExec& exec)
{
    if (g_pCurrentExec)
        g_pCurrentExec->pNext = &exec;
    exec.pPrev = g_pCurrentExec;
    exec.pNext = nullptr;
    g_pCurrentExec = &exec;
}

// The run that was current before exec becomes current again.
[[gnu::always_inline]] inline void LeaveRun(VMExec& exec)
{
    if (exec.pPrev)
        exec.pPrev->pNext = nullptr;
    g_pCurrentExec = exec.pPrev;
}

// The locals object a run makes for itself; null when nothing can reach one.
[[gnu::always_inline]] inline KZObjectBase* OwnLocals(const VMBuffer* buffer)
{
    int slots = g_nLocalVariables > buffer->m_numLocalVarsUsed ? g_nLocalVariables : buffer->m_numLocalVarsUsed;
    return VM_NewLocals(buffer, slots);
}

// In object mode a run's locals hold the arguments object in their first slot.
[[gnu::always_inline]] inline void SetArgumentsSlot(KZObjectBase* locals, KZObjectBase* argumentsObject)
{
    if (g_fJSGarbageCollection && locals && locals->m_numSlots > 0) {
        if (RValue* slot0 = locals->GetSlotCell(0)) {
            FREE_RValue(slot0);
            slot0->pObj = argumentsObject;
            slot0->flags = ERV_Enumerable | ERV_Writable;
            slot0->kind = KIND_OBJECT;
        }
    }
}

// Ends the try records the outermost level of a run left (a return from inside a try leaves
// them).
[[gnu::always_inline]] inline void EndBottomTry(VMExec& exec, SVMFrameRecord* record)
{
    if (record->pTry || g_fThrownExceptionUnwinding) {
        JS_EndTryLevel(&exec, 0, record->pTry);
        record->pTry = nullptr;
    }
}

// One run of code's bytecode; inlined into each entry so that a run without arguments drops the
// argument handling at compile time.
[[gnu::always_inline]] inline bool Run(CCode* code, KZObjectBase* self, KZObjectBase* other, RValue* result,
                                       KZObjectBase* locals, int argc, RValue* args, KZObjectBase* argumentsObject)
{
    if (!code || !code->m_pVM)
        return false;
    VMBuffer* buffer = code->m_pVM;
    const char* name = code->m_pName ? code->m_pName : "<unknown>";
    if (!buffer->m_pOps && !VM_ConvertBuffer(buffer)) {
        VMError(nullptr, "bytecode of %s cannot run: %s (byte %u)", name, buffer->m_pCheckError, buffer->m_checkErrorAt);
        return false;
    }
    if (argc < 0 || (argc > 0 && !args))
        argc = 0;
    if (g_fVMTrace)
        dbg_csol->Output("script = %s\n", name);

    VMExec exec;
    int64_t size = VM_STACK_INITIAL;
    if (argc > 0) {
        int64_t needed = (int64_t)sizeof(RValue) * (1 + argc) + (int64_t)sizeof(SVMFrameRecord) + VM_STACK_RESERVE;
        while (size < needed)
            size *= 2;
    }
    if (size > VM_STACK_LIMIT || s_nestedRuns >= VM_MAX_NESTED_RUNS) {
        VMError(nullptr, "VM stack overflow");
        return false;
    }
    exec.pStack = TakeStack(size, &exec.stackSize);
    if (!exec.pStack)
        return false;
    size = exec.stackSize;
    StartState(exec, code, buffer, name, self, other);

    // The arguments at the top, under 16 unused bytes; the bottom frame record below them.
    SVMFrameRecord* record = BottomOf(exec.pStack, size, argc);
    auto* argv = (RValue*)(void*)(record + 1);
    for (int i = 0; i < argc; ++i)
        COPY_RValue(&argv[i], &args[i]);
    int savedCount = g_ArgumentCount;
    RValue* savedArgument = Argument;
    g_ArgumentCount = argc;
    Argument = argv;
    BottomRecord(record);
    exec.pStackStart = (uint8_t*)record;
    EnterRun(exec);
    exec.pLocals = locals ? locals : OwnLocals(buffer);
    exec.localsHold = locals ? 1 : 0;
    SetArgumentsSlot(exec.pLocals, argumentsObject);

    ++s_nestedRuns;
    if (g_pServer)
        VM::ExecDebug(&exec, result, false);
    else
        VM_RunOps(&exec, result);
    --s_nestedRuns;

    LeaveRun(exec);
    // The run's copies of the arguments (the block may have moved) and the outermost level's
    // try records.
    record = BottomOf(exec.pStack, exec.stackSize, argc);
    argv = (RValue*)(void*)(record + 1);
    EndBottomTry(exec, record);
    for (int i = 0; i < argc; ++i)
        FREE_RValue(&argv[i]);
    g_ArgumentCount = savedCount;
    Argument = savedArgument;
    FreeOwnedLocals(&exec);
    GiveStack(exec.pStack, exec.stackSize);
    return true;
}

} // namespace

bool VM::Exec(CCode* code, KZObjectBase* self, KZObjectBase* other, RValue* result, KZObjectBase* locals, int argc,
              RValue* args, int, KZObjectBase* argumentsObject)
{
    return Run(code, self, other, result, locals, argc, args, argumentsObject);
}

bool VM::ExecBlock(CCode* code, KZObjectBase* self, KZObjectBase* other, RValue* result)
{
    if (code->m_pVM->m_size <= 0)
        return false;
    if (g_bProfile)
        g_Profiler.Push(1, code->m_CodeIndex);
    bool ran = Run(code, self, other, result, nullptr, 0, nullptr, nullptr);
    if (g_bProfile)
        g_Profiler.Pop();
    return ran;
}

VM::CEventRuns::CEventRuns(CCode* code) : m_pCode(code)
{
    VMBuffer* buffer = code->m_pVM;
    // A block that is empty or does not convert runs through ExecBlock, which says why.
    if (buffer->m_size <= 0 || (!buffer->m_pOps && !VM_ConvertBuffer(buffer)))
        return;
    m_pStack = TakeStack(VM_STACK_INITIAL, &m_stackSize);
    if (!m_pStack)
        return;
    m_pBuffer = buffer;
    m_pName = code->m_pName ? code->m_pName : "<unknown>";
    // The bottom record, written once: a run changes none of it but its try records, which it
    // leaves cleared, and a block that grows takes it along.
    BottomRecord(BottomOf(m_pStack, m_stackSize));
}

VM::CEventRuns::~CEventRuns()
{
    if (m_pStack)
        GiveStack(m_pStack, m_stackSize);
}

void VM::CEventRuns::Run(KZObjectBase* self, KZObjectBase* other)
{
    VMBuffer* buffer = m_pBuffer;
    if (!buffer || g_pServer || g_bProfile || g_fVMTrace || s_nestedRuns >= VM_MAX_NESTED_RUNS) {
        ExecBlock(m_pCode, self, other, nullptr);
        return;
    }
    VMExec exec;
    exec.pStack = m_pStack;
    exec.stackSize = m_stackSize;
    StartState(exec, m_pCode, buffer, m_pName, self, other);
    SVMFrameRecord* record = BottomOf(m_pStack, m_stackSize);
    const int savedCount = g_ArgumentCount;
    RValue* savedArgument = Argument;
    g_ArgumentCount = 0;
    Argument = (RValue*)(void*)(record + 1);
    exec.pStackStart = (uint8_t*)record;
    EnterRun(exec);
    // NOTE: VM_NewLocals's test made first, without counting the slots (no debugger here).
    exec.pLocals = nullptr;
    exec.localsHold = 0;
    if (buffer->m_usesLocals || g_fJSGarbageCollection) {
        exec.pLocals = OwnLocals(buffer);
        SetArgumentsSlot(exec.pLocals, nullptr);
    }

    ++s_nestedRuns;
    VM_RunOps(&exec, nullptr);
    --s_nestedRuns;

    LeaveRun(exec);
    // A run that grew the stack left its new block (the old one is gone).
    if (exec.pStack != m_pStack) {
        m_pStack = exec.pStack;
        m_stackSize = exec.stackSize;
        record = BottomOf(m_pStack, m_stackSize);
    }
    EndBottomTry(exec, record);
    g_ArgumentCount = savedCount;
    Argument = savedArgument;
    if (exec.pLocals)
        FreeOwnedLocals(&exec);
}
