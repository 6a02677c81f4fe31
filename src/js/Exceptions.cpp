// Exception unwinding of the JavaScript-style layer: throwing a value, the try records of the
// interpreter's call levels, the search for the innermost handler over the running frames and
// the resumption of the frame that catches.
//
// The search only chooses the handler; the catching frame ends its inner call levels itself
// when control is back in its loop (JS_EnterHandler), because ending a call level restores the
// interpreter's argument globals, which belong to the innermost running frame until then.
// Frames the exception passes through end all their call levels as they leave.

#include "js/Exceptions.h"

#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "js/ErrorObjects.h"
#include "js/TypeConversions.h"
#include "vm/VMHandlers.h"

bool g_fDoExceptionUnwind = false;
bool g_fThrownExceptionUnwinding = false;
VMExec* g_caughtExec = nullptr;
uint8_t* g_pExceptionSP = nullptr;
RValue g_exceptionVar = {{0}, 0, KIND_UNDEFINED};

namespace {

// The handler chosen by the last search: how many call levels of g_caughtExec end first, and
// the byte offset it resumes at.
int s_levelsToEnd = 0;
int32_t s_resumePos = -1;
// The call depth of g_caughtExec whose handler runs the current exception.
int s_handlingDepth = -1;
// Set while the uncaught report converts the exception to text: a toString that throws again
// is reported without running script code a second time.
bool s_reporting = false;

uint8_t* FromEnd(const VMExec* exec, intptr_t distance) { return exec->pStack + exec->stackSize - distance; }

bool RecordInBlock(const VMExec* exec, const uint8_t* at)
{
    return at && at >= exec->pStack && at + sizeof(SVMFrameRecord) <= exec->pStack + exec->stackSize;
}

// The frame record of the running frame's current call level when the interpreter itself
// made this call (args is the array it handed over); null otherwise. Natively compiled code
// has no call level: its try helpers record nothing, even inside an interpreter frame.
SVMFrameRecord* CallingLevel(RValue* args)
{
    VMExec* exec = g_pCurrentExec;
    if (!exec || !args || args != exec->pCallArgs || !RecordInBlock(exec, exec->pStackStart))
        return nullptr;
    return (SVMFrameRecord*)(void*)exec->pStackStart;
}

// A position of a try record: -1, or the start of an exception handler in the running code
// that the load check linked to the running call (so the stack an exception resumes with is
// the one the handler was checked for: this call's, below its arguments).
int32_t CodePosition(const VMExec* exec, int argc, RValue* args, int i)
{
    if (i >= argc || !args)
        return -1;
    int32_t pos = KZGetInt32(args, i);
    const uint8_t* marks = exec->pBuffer ? exec->pBuffer->m_pHandlerEntries : nullptr;
    const int32_t call = exec->current;
    if (!marks || call < 0 || call >= exec->codeSize || call % 4 != 0 || !(marks[call / 4] & VM_MARK_TRY))
        return -1;
    return pos >= 0 && pos < exec->codeSize && pos % 4 == 0 && (marks[pos / 4] & VM_MARK_HANDLER) ? pos : -1;
}

void ReportUncaught()
{
    RValue copy, text;
    COPY_RValue(&copy, &g_exceptionVar);
    RV_Clear(&text);
    const char* shown = "";
    if (!s_reporting) {
        s_reporting = true;
        if (F_JS_ToString(text, &copy) == 0 && (text.kind & KIND_MASK) == KIND_STRING && RV_Text(&text))
            shown = RV_Text(&text);
        s_reporting = false;
    } else if ((copy.kind & KIND_MASK) == KIND_STRING && RV_Text(&copy)) {
        shown = RV_Text(&copy);
    }
    KZError("Unable to find a handler for exception %s", shown);
    FREE_RValue(&text);
    FREE_RValue(&copy);
}

} // namespace

void JS_EndTryLevel(VMExec* exec, int depth, void* head)
{
    if (g_fThrownExceptionUnwinding && !g_fDoExceptionUnwind && exec == g_caughtExec && depth == s_handlingDepth) {
        g_fThrownExceptionUnwinding = false;
        g_caughtExec = nullptr;
    }
    auto* t = static_cast<SJSTryRecord*>(head);
    while (t) {
        SJSTryRecord* prev = t->pPrev;
        delete t;
        t = prev;
    }
}

void UnwindExceptionStack()
{
    for (VMExec* exec = g_pCurrentExec; exec; exec = exec->pPrev) {
        uint8_t* at = exec->pStackStart;
        for (int level = 0; level <= exec->callDepth && RecordInBlock(exec, at); ++level) {
            auto* rec = (SVMFrameRecord*)(void*)at;
            if (auto* t = static_cast<SJSTryRecord*>(rec->pTry)) {
                // Only the innermost record of a level is asked; one that names no block
                // sends the search on to the next outer frame.
                int32_t pos = t->catchPos != -1 ? t->catchPos : t->finallyPos;
                if (pos == -1)
                    break;
                g_caughtExec = exec;
                s_levelsToEnd = level;
                s_resumePos = pos;
                g_fDoExceptionUnwind = true;
                return;
            }
            if (!rec->pBuffer)
                break;
            at = rec->stackStart >= 0 ? FromEnd(exec, rec->stackStart) : nullptr;
        }
    }
    // The report finishes the exception: a later finally block must not carry it on.
    g_fDoExceptionUnwind = false;
    g_fThrownExceptionUnwinding = false;
    ReportUncaught();
}

uint8_t* JS_EnterHandler(VMExec* exec)
{
    uint8_t* returned = nullptr;
    for (int i = 0; i < s_levelsToEnd && exec->callDepth > 0; ++i)
        returned = PerformReturn(exec);
    s_levelsToEnd = 0;
    auto* rec = (SVMFrameRecord*)(void*)exec->pStackStart;
    auto* t = static_cast<SJSTryRecord*>(rec->pTry);
    // The stack as it was when the try began; without that record, where the ended call
    // level was entered, or the level's own start.
    uint8_t* base = returned ? returned : exec->pStackStart;
    if (t && t->stackBase >= 0)
        base = FromEnd(exec, t->stackBase);
    if (base > exec->pStackStart || base - sizeof(RValue) < exec->pStack)
        base = exec->pStackStart;
    if (t) {
        exec->pSelf = t->pSelf;
        exec->pOther = t->pOther;
    }
    VM_Jump(exec, s_resumePos);
    s_handlingDepth = exec->callDepth;
    g_pExceptionSP = base;
    uint8_t* sp = base - sizeof(RValue);
    VM_CopyToSlot(sp, &g_exceptionVar);
    g_fDoExceptionUnwind = false;
    return sp;
}

void F_JSThrow(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue thrown;
    RV_Clear(&thrown);
    if (argc > 0 && args)
        COPY_RValue(&thrown, &args[0]);
    FREE_RValue(&g_exceptionVar);
    g_exceptionVar = thrown;
    g_fThrownExceptionUnwinding = true;
    UnwindExceptionStack();
}

void F_JSTryHook(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    SVMFrameRecord* rec = CallingLevel(args);
    if (!rec)
        return;
    VMExec* exec = g_pCurrentExec;
    auto* t = new SJSTryRecord;
    t->pPrev = static_cast<SJSTryRecord*>(rec->pTry);
    t->catchPos = CodePosition(exec, argc, args, 0);
    t->finallyPos = CodePosition(exec, argc, args, 1);
    t->pSelf = exec->pSelf;
    t->pOther = exec->pOther;
    uint8_t* base = exec->pCallBase;
    t->stackBase = base >= exec->pStack && base <= exec->pStackStart ? exec->pStack + exec->stackSize - base : -1;
    rec->pTry = t;
}

void F_JSTryUnHook(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    SVMFrameRecord* rec = CallingLevel(args);
    auto* t = rec ? static_cast<SJSTryRecord*>(rec->pTry) : nullptr;
    if (!t)
        return;
    rec->pTry = t->pPrev;
    delete t;
}

void F_JSFinishCatch(RValue&, CInstance*, CInstance*, int, RValue*)
{
    g_fThrownExceptionUnwinding = false;
    g_caughtExec = nullptr;
}

void F_JSFinishFinally(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    if (!g_fThrownExceptionUnwinding)
        return;
    UnwindExceptionStack();
    // A counted copy: the interpreter releases the result of a call that unwinds.
    FREE_RValue(&result);
    COPY_RValue(&result, &g_exceptionVar);
}

void F_JSError(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    const char* text = argc > 0 && args ? KZGetString(args, 0) : nullptr;
    KZError("%s", text ? text : "");
}

void JSThrowTypeError(const char* message) { JS_ThrowNativeError("TypeError", JS_Standard_Builtin_TypeError_Prototype, message); }

void JSThrowReferenceError(const char* message)
{
    JS_ThrowNativeError("ReferenceError", JS_Standard_Builtin_ReferenceError_Prototype, message);
}

void JSThrowRangeError(const char* message) { JS_ThrowNativeError("RangeError", JS_Standard_Builtin_RangeError_Prototype, message); }

void JSThrowSyntaxError(const char* message)
{
    JS_ThrowNativeError("SyntaxError", JS_Standard_Builtin_SyntaxError_Prototype, message);
}
