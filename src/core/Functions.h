// The built-in function table and the bridge compiled code calls built-ins, scripts and
// extension functions through. Call indexes: 0 to the_numb - 1 built-ins, 100000 + n script n,
// 499999 "script_execute" outside native-code mode, 500000 + n extension function n, -1 none.
// Shared by the runner and the compiled project.
#pragma once

#include "core/KZRValue.h"
#include "core/RValue.h"

#include <cstdint>

class CInstance;

// A built-in script function: fills result from argc arguments.
typedef void (*TRoutine)(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// Call index bases.
constexpr int CALL_INDEX_SCRIPT = 100000;
constexpr int CALL_INDEX_SCRIPT_EXECUTE = 499999;
constexpr int CALL_INDEX_EXTENSION = 500000;

// One record of the table.
struct RFunction {
    char name[64];     // the script name, at most 63 bytes
    TRoutine function;
    int32_t argumentCount; // -1 accepts any number
    bool flag;
    int32_t reserved; // always -1
};

extern RFunction* the_functions;
extern int the_numb;           // records in use
extern int g_CurrentMaxLength; // records allocated
// The built-in being called through the bridge (null before the first call).
extern RFunction* g_pFunction;

// Appends a record (the table grows by 500 records; names are cut to 63 bytes).
void Function_Add(const char* name, TRoutine function, int argumentCount, bool flag);
// Gives the first record of that name a new function; nothing when there is none.
void Function_Replace(const char* name, TRoutine function);
// The argument count of a call index: -1 for scripts, -100 for an unknown index.
int Function_GetArguments(int index);
// The extensions' functions as the table sees them (call indices from 500,000), installed by
// the extension layer at start-up: the id of a name (-1 when none) and the argument count of
// an id (-100 when none). Without them there are no extension functions.
struct SExtensionFunctionHooks {
    int (*find)(const char* name) = nullptr;
    int (*arguments)(int id) = nullptr;
};
void Function_SetExtensionHooks(const SExtensionFunctionHooks& hooks);
// The call index of a name (script, extension function, "script_execute", built-in); false
// and -1 when not found.
bool Code_Function_Find(const char* name, int* index);
// Hands back a built-in's record; for any other index the outputs are left untouched.
void Code_Function_GET_the_function(int index, const char** name, TRoutine* function, int* argumentCount, int* flag);
// Frees the table.
void FINALIZE_Code_Function();

// Calls built-in index with the argc values args point at (borrowed, not counted); result is
// released and set undefined first. Fewer arguments than registered are padded with undefined
// values (the built-in still sees the real argc). An index outside the table is reported and
// nothing is called.
KZRValue& KZQSL_CallLegacyFunction(CInstance* self, CInstance* other, KZRValue& result, int argc, int index, KZRValue** args);
// Calls script index (its compiled function); result is released and set to 0 first.
KZRValue& KZQSL_CallScriptFunction(CInstance* self, CInstance* other, KZRValue& result, int argc, int index, KZRValue** args);
