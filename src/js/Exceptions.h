// Exceptions of the JavaScript-style layer: the throw functions, the try records that compiled
// code keeps on the interpreter's call levels, and the unwinding state the interpreter checks
// after each instruction. A throw finds the innermost try record of the running interpreter
// frames and arms that frame to resume at the record's handler; a throw that nothing catches
// (always so in natively compiled code, which runs no interpreter frame) is the fatal
// "Unable to find a handler for exception %s".
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CInstance;
struct VMExec;

// Raise a TypeError, ReferenceError, RangeError or SyntaxError with the message as the
// pending script exception; they return to the caller, which then stops its own work.
void JSThrowTypeError(const char* message);
void JSThrowReferenceError(const char* message);
void JSThrowRangeError(const char* message);
void JSThrowSyntaxError(const char* message);
// The compiled-code helpers of exceptions (built-in signature): "@@throw@@" throws args[0];
// "@@try_hook@@" pushes a try record (args[0] catch position, args[1] finally position);
// "@@try_unhook@@" pops the innermost; "@@finish_catch@@" and "@@finish_finally@@" end a
// catch or finally block; "$ERROR", "ERROR" and "testFailed" are the fatal script error with
// the text of args[0].
void F_JSThrow(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSTryHook(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSTryUnHook(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSFinishCatch(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSFinishFinally(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSError(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Finds and arms the handler of g_exceptionVar, or reports the exception as uncaught.
void UnwindExceptionStack();

// The exception unwinding the interpreter checks after each instruction: the flag, the frame
// that catches, the stack position it resumes at and the exception value.
extern bool g_fDoExceptionUnwind;
extern VMExec* g_caughtExec;
extern uint8_t* g_pExceptionSP;
extern RValue g_exceptionVar;
// Set by a throw until a catch block finishes it ("@@finish_catch@@").
extern bool g_fThrownExceptionUnwinding;

// A try record of one interpreter call level; the level's frame record holds the innermost.
struct SJSTryRecord {
    SJSTryRecord* pPrev;  // the next enclosing record of the same call level
    int32_t catchPos;     // byte offset of the catch block in the level's code; -1 none
    int32_t finallyPos;   // byte offset of the finally block; -1 none
    intptr_t stackBase;   // the level's stack position at the try, from the block's end; -1 unknown
    // Self and other at the try: its handler runs with them, whatever with-body the throw left.
    KZObjectBase* pSelf;
    KZObjectBase* pOther;
};

// ---- The interpreter's side ----

// The call level of exec at depth ended (returned, or the run finished): deletes its try records
// (the head and every enclosing one). When that level's handler was running an exception that no
// "@@finish_catch@@" finished (a return from inside a catch or finally block), the exception
// ends with it, so that no later finally block carries it on.
void JS_EndTryLevel(VMExec* exec, int depth, void* head);
// The catching frame resumes: its inner call levels end, it moves to the handler and pushes a
// counted copy of the exception. The new stack pointer.
uint8_t* JS_EnterHandler(VMExec* exec);
