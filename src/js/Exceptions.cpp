// Exceptions of the JavaScript-style layer.
// TODO: placeholder: a throw finds no handler and is the fatal script error.

#include "js/Exceptions.h"

#include "core/Errors.h"
#include "core/RValue.h"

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

void F_JSThrow(RValue&, CInstance*, CInstance*, int, RValue*) { Unhandled("exception", ""); }
void F_JSTryHook(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_JSTryUnHook(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_JSFinishCatch(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_JSFinishFinally(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_JSError(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    KZError("%s", argc > 0 && (args[0].kind & KIND_MASK) == KIND_STRING ? RV_Text(&args[0]) : "");
}
