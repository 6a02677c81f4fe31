// Exceptions of the JavaScript-style layer: the throw functions and the unwinding state the
// interpreter checks after each instruction.
// TODO: placeholder until exceptions are built: no handler can be found, so every throw is
// the fatal "Unable to find a handler for exception %s" with the kind and the message.
#pragma once

#include "core/RValue.h"

#include <cstdint>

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
// The exception unwinding the interpreter checks after each instruction: the flag, the frame
// that catches, the stack position it resumes at and the exception value.
extern bool g_fDoExceptionUnwind;
extern VMExec* g_caughtExec;
extern uint8_t* g_pExceptionSP;
extern RValue g_exceptionVar;
