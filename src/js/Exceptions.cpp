// Exceptions of the JavaScript-style layer.
// TODO: placeholder: a throw finds no handler and is the fatal script error.

#include "js/Exceptions.h"

#include "core/Errors.h"

bool g_fDoExceptionUnwind = false;
VMExec* g_caughtExec = nullptr;
uint8_t* g_pExceptionSP = nullptr;
RValue g_exceptionVar = {{0}, 0, KIND_UNDEFINED};

namespace {

void Unhandled(const char* kind, const char* message)
{
    KZError("Unable to find a handler for exception %s: %s", kind, message ? message : "");
}

} // namespace

void JS_ErrorObjectSetup() {}

void JSThrowTypeError(const char* message) { Unhandled("TypeError", message); }

void JSThrowReferenceError(const char* message) { Unhandled("ReferenceError", message); }

void JSThrowRangeError(const char* message) { Unhandled("RangeError", message); }

void JSThrowSyntaxError(const char* message) { Unhandled("SyntaxError", message); }
