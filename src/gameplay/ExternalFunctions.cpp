// Native library functions for scripts. A definition names the library, the symbol, the call
// type and the argument and result types (1 string, anything else a number); the native call
// layer gives it a number that the call functions use. The argument checks here are the
// script-facing ones, reported without ending the game; the call layer itself refuses calls
// whose argument count differs from the definition.

#include "gameplay/ExternalFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "services/Extension.h"

#include <cstdint>
#include <iterator>

namespace {

// The most arguments a native function may take, and the most that may mix strings in.
constexpr int MAX_ARGUMENTS = 16;
constexpr int MAX_MIXED_ARGUMENTS = 4;
// The leading arguments of external_define before the argument types.
constexpr int DEFINE_FIXED_ARGUMENTS = 5;
// Type 1 is a string; every other value a number.
constexpr int TYPE_STRING = 1;
constexpr int CALL_CDECL = 0;

// Defines the function and stores its number, or -1 with the definition message.
void Define(RValue& result, RValue* args, int callType, int argCount, const int* isString, int resultType)
{
    const int id = DLL_Define(Arg_Text(args, 0), Arg_Text(args, 1), callType, argCount, isString,
                              resultType == TYPE_STRING ? 1 : 0);
    if (id == -1)
        Error_Show_Action("Error defining an external function.", false);
    Result_SetReal(result, id);
}

// external_define(library, name, call type, result type, n, type 1 ... type n).
void F_ExternalDefine(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Result_SetReal(result, -1);
    if (argc < DEFINE_FIXED_ARGUMENTS || (int64_t)KZGetInt32(args, 4) + DEFINE_FIXED_ARGUMENTS != argc) {
        Error_Show_Action("Wrong number of arguments to external_define()", false);
        return;
    }
    const int n = argc - DEFINE_FIXED_ARGUMENTS;
    if (n > MAX_ARGUMENTS) {
        Error_Show_Action("DLL functions can have at most 16 arguments", false);
        return;
    }
    int isString[MAX_ARGUMENTS] = {};
    for (int i = 0; i < n; ++i) {
        const int type = KZGetInt32(args, DEFINE_FIXED_ARGUMENTS + i);
        if (n > MAX_MIXED_ARGUMENTS && type != 0) {
            Error_Show_Action("DLL functions with more than 4 arguments cannot have string arguments", false);
            return;
        }
        isString[i] = type == TYPE_STRING ? 1 : 0;
    }
    Define(result, args, KZGetInt32(args, 2), n, isString, KZGetInt32(args, 3));
}

// external_defineN(library, name, [type 1 ... type N,] result type), cdecl: up to four
// arguments each with its type, from five on numbers only.
template <int N>
void F_ExternalDefineN(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    int isString[N > 0 ? N : 1] = {};
    int resultArg = 2;
    if constexpr (N <= MAX_MIXED_ARGUMENTS) {
        for (int i = 0; i < N; ++i)
            isString[i] = KZGetInt32(args, 2 + i) == TYPE_STRING ? 1 : 0;
        resultArg = 2 + N;
    }
    Define(result, args, CALL_CDECL, N, isString, KZGetInt32(args, resultArg));
}

// Calls function id with count arguments; a negative id answers -1 without a call.
void Call(RValue& result, RValue* args, int count)
{
    const int id = KZGetInt32(args, 0);
    if (id < 0) {
        Result_SetReal(result, -1);
        return;
    }
    DLL_Call(id, count, args + 1, &result);
}

// external_call(id, arguments...).
void F_ExternalCall(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (argc < 1) {
        Result_SetReal(result, 0);
        return;
    }
    Call(result, args, argc - 1);
}

// external_callN(id, argument 1 ... argument N).
template <int N>
void F_ExternalCallN(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Call(result, args, N);
}

void F_ExternalFree(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (const char* library = KZGetString(args, 0))
        DLL_Free(library);
}

const SFunctionEntry s_functions[] = {
    {"external_define", F_ExternalDefine, -1, true},
    {"external_call", F_ExternalCall, -1, true},
    {"external_free", F_ExternalFree, 1, true},
    {"external_define0", F_ExternalDefineN<0>, 3, true},
    {"external_call0", F_ExternalCallN<0>, 1, true},
    {"external_define1", F_ExternalDefineN<1>, 4, true},
    {"external_call1", F_ExternalCallN<1>, 2, true},
    {"external_define2", F_ExternalDefineN<2>, 5, true},
    {"external_call2", F_ExternalCallN<2>, 3, true},
    {"external_define3", F_ExternalDefineN<3>, 6, true},
    {"external_call3", F_ExternalCallN<3>, 4, true},
    {"external_define4", F_ExternalDefineN<4>, 7, true},
    {"external_call4", F_ExternalCallN<4>, 5, true},
    {"external_define5", F_ExternalDefineN<5>, 3, true},
    {"external_call5", F_ExternalCallN<5>, 6, true},
    {"external_define6", F_ExternalDefineN<6>, 3, true},
    {"external_call6", F_ExternalCallN<6>, 7, true},
    {"external_define7", F_ExternalDefineN<7>, 3, true},
    {"external_call7", F_ExternalCallN<7>, 8, true},
    {"external_define8", F_ExternalDefineN<8>, 3, true},
    {"external_call8", F_ExternalCallN<8>, 9, true},
};

} // namespace

void AddExternalFunctions() { Family_Register(s_functions, std::size(s_functions)); }
