// The bytecode interpreter: a run (VMExec) executes one code block, and the scripts it calls,
// on a private value stack, instruction by instruction through the handlers of the format.
#pragma once

#include "vm/VMBuffer.h"

#include <cstdint>

class CCode;
class CInstance;
class KZObjectBase;
struct RValue;

// A with-environment entered and not yet left. The interpreter keeps these apart from the value
// stack, where bytecode could forge them; the stack holds one word in its place, so positions
// below and above it stay ordered as the code sees them.
struct SVMWithFrame {
    KZObjectBase* pSelf;  // self and other of the code around the with
    KZObjectBase* pOther;
    CInstance** pList;    // three or more instances: the list block (a null entry first), else null
    CInstance** pCursor;  // just past the list entry to visit next
    CInstance* pNext;     // two instances: the one still to visit, else null
    intptr_t stackPos;    // the stack position of its word, as a distance from the block's end
    int32_t depth;        // the call level that entered it
};

// One interpreter run. Script calls inside the run change its code, position, locals, self,
// other and depth in place; the caller's state waits in a frame record on the stack.
struct VMExec {
    VMExec* pNext;        // the run started from inside this one, while it is active
    VMExec* pPrev;        // the run that was current when this one started
    uint8_t* pStack;      // the stack block (filled from its end towards its start)
    int32_t localsHold;   // above 0: someone else holds the locals object
    KZObjectBase* pLocals;
    KZObjectBase* pSelf;
    KZObjectBase* pOther;
    void* pReserved;
    const uint8_t* pCode;
    uint8_t* pStackStart; // the current call's frame record; values lie below it
    VMBuffer* pBuffer;
    int32_t callWord;
    const char* pName;
    VMBuffer* pDebugInfo;
    const char* pSource;
    int32_t stackSize;    // bytes of the stack block
    int32_t pos;          // byte offset of the next instruction
    int32_t nextIndex;    // number of the next instruction
    int32_t callDepth;    // script calls entered and not yet returned
    int32_t codeSize;
    int32_t current;      // byte offset of the instruction being executed
    PFN_VMInstruction* pHandlers;
    int32_t* pIndexTable;
    uint8_t* pCallBase;   // during a built-in call: the stack position below its arguments
    RValue* pCallArgs;    // during a built-in call: the argument array it was handed
    bool hasResult;       // a return of the outermost block left its value on top
    bool stopped;         // an error ended the run
    SVMWithFrame* pWith;  // the with-environments entered, innermost last
    int32_t withCount;
    int32_t withCapacity;
    const SVMOp* pOps;    // the current buffer's ops (the release loop)
};

// The caller's state, written below the arguments of a script call (the outermost block has a
// bottom record whose buffer is null). Stack positions are kept as distances from the block's
// end, so they survive the block's growth.
struct SVMFrameRecord {
    intptr_t pos;         // caller's position (after the call)
    intptr_t callWord;
    intptr_t argCount;    // caller's g_ArgumentCount
    intptr_t stackStart;  // caller's stack start, from the end; -1 for none
    KZObjectBase* pSelf;
    KZObjectBase* pOther;
    KZObjectBase* pArguments; // the callee's arguments object (object mode)
    VMBuffer* pBuffer;    // caller's buffer; null marks the bottom record
    VMBuffer* pDebugInfo;
    const char* pSource;
    const char* pName;
    RValue* pArgumentOutside; // caller's Argument when it lies outside the block
    void* pTry;           // the callee's innermost try record (object mode); its level owns it
    intptr_t localsHold;
    KZObjectBase* pLocals;
    intptr_t argShift;    // bytes the arguments were moved down to align them
    intptr_t argument;    // caller's Argument, from the end; -1 when outside the block
};

// Bytes of the first stack block, and the bound past which the stack does not grow.
constexpr int VM_STACK_INITIAL = 16384;
constexpr int VM_STACK_LIMIT = 16 * 1024 * 1024;
// Runs nested inside one another (a native calling back into script code, which calls a native
// again): past this many, a run is refused with "VM stack overflow" before the machine's own
// stack runs out. Event nesting alone stays far below it.
constexpr int VM_MAX_NESTED_RUNS = 256;
// Room kept free below the stack pointer before every instruction: more than one instruction
// can push (a duplicate of 256 values, a frame record).
constexpr int VM_STACK_RESERVE = 8192;

// "-trace": bytecode trace; "-oldexec" clears g_fVMUse (platform/StartOptions.h).
extern bool g_fVMTrace;
// The innermost running frame; null outside the interpreter.
extern VMExec* g_pCurrentExec;
// The debugger server: while set, runs use the debug loop.
class DbgServer;
extern DbgServer* g_pServer;
// Instructions the debug loop may still run (a watch's budget), counted across every run;
// at 0 each further instruction ends its run with an error. VM_NO_BUDGET: no limit.
constexpr int64_t VM_NO_BUDGET = -1;
extern int64_t g_VMStepBudget;

// An interpreter error: sets Code_Error_Occured and ends the run (the position goes to the
// code's end; the loop then returns from every script call of the run). While errors are
// suppressed the text is kept in Code_Error_String (KZError); otherwise it shows the fatal
// report and ends the program (exit code -1), or the game when launched from the player.
void VMError(VMExec* exec, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// A locals object of n unset slots without an enclosing scope.
KZObjectBase* KZAllocLocalStackNew(int n);

// Makes room for bytes more below sp, growing the block (relocating every stack address the
// run holds, sp included); false after "VM stack overflow".
bool VM_EnsureStack(VMExec* exec, uint8_t*& sp, int bytes);

namespace VM {

// Start-up and shutdown of the interpreter.
void Init();
void Quit();

// Runs the bytecode of code on self and other with argc arguments; result (may be null)
// receives the returned value. locals (may be null: a new one is made) and the arguments
// object are for object mode. False when the block has no bytecode or cannot run.
bool Exec(CCode* code, KZObjectBase* self, KZObjectBase* other, RValue* result, KZObjectBase* locals, int argc,
          RValue* args, int unused, KZObjectBase* argumentsObject);
// Runs code's bytecode (code->m_pVM set) without arguments, as an event's or a room's code:
// nothing when it is empty, under a profiler node while profiling; result may be null (the
// block's value is dropped). Exec's result.
bool ExecBlock(CCode* code, KZObjectBase* self, KZObjectBase* other, RValue* result);
// Runs of one block's bytecode for instance after instance, without arguments or a result, as
// an event pass runs an object's handler. The block's checks and its stack block are made once;
// each run then sets up only what a run changes, and runs exactly as ExecBlock would. While a
// debugger is attached, the profiler or the trace runs, each run goes through ExecBlock.
class CEventRuns {
public:
    // code: a block with bytecode (code->m_pVM set).
    explicit CEventRuns(CCode* code);
    // Gives the stack block back.
    ~CEventRuns();
    CEventRuns(const CEventRuns&) = delete;
    CEventRuns& operator=(const CEventRuns&) = delete;
    // One run on self and other.
    void Run(KZObjectBase* self, KZObjectBase* other);

private:
    CCode* m_pCode;
    VMBuffer* m_pBuffer = nullptr; // null: every run goes through ExecBlock (empty, or unconverted)
    const char* m_pName = nullptr;
    uint8_t* m_pStack = nullptr;
    int32_t m_stackSize = 0;
};
// The fast loop over pre-decoded handlers.
void ExecRelease(VMExec* exec, RValue* result);
// The loop that dispatches from each fetched word (used while a debugger server exists).
void ExecDebug(VMExec* exec, RValue* result, bool releaseLocals);

} // namespace VM
