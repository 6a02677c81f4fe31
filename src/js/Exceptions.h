// Exceptions of the JavaScript-style layer: the throw functions and the unwinding state the
// interpreter checks after each instruction.
// TODO: placeholder until exceptions are built: no handler can be found, so every throw is
// the fatal "Unable to find a handler for exception %s" with the kind and the message.
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CInstance;
struct VMExec;

// Builds Error and its native kinds (EvalError, RangeError, ReferenceError, SyntaxError,
// TypeError, URIError) and binds them globally.
void JS_ErrorObjectSetup();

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
// The exception unwinding the interpreter checks after each instruction: the flag, the frame
// that catches, the stack position it resumes at and the exception value.
extern bool g_fDoExceptionUnwind;
extern VMExec* g_caughtExec;
extern uint8_t* g_pExceptionSP;
extern RValue g_exceptionVar;
