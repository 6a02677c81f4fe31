// Extension packages: their functions as the function table's call bridge reaches them.
// TODO: placeholder until extensions exist; there are no extension functions.
#pragma once

#include "core/RValue.h"

#include <cstdint>

// Per extension function id: the call kind (0 a native library function, 2 another kind) and,
// for kind 0, the number of the native function.
extern int* callkind;
extern int* calllist;

// The argument count of extension function id, -100 when there is no such function.
int Extension_Function_GetArguments(int id);
// The id of the extension function of that name, -1 when there is none.
int Extension_Function_GetId(const char* name);
// Defines a function of a native library (argCount flags, non-zero for a string argument); its
// number, or -1.
int DLL_Define(const char* library, const char* name, int callType, int argCount, const int* argIsString,
               int resultIsString);
// Calls native library function number n with argc values into result (the number 0 when
// nothing is called).
void DLL_Call(int n, int argc, RValue* args, RValue* result);
// Unloads the library opened under that path; its functions are no longer called.
void DLL_Free(const char* library);
// Calls extension function id of another kind with argc values into result.
void Ext_Call(int id, int argc, RValue* args, RValue* result);

// "-ext": the native library calls return at once without calling anything.
extern bool ExtDisabled;

// The "EXTN" reader: fills the package table; false (after naming the bad field) for a corrupt
// chunk, which stops the load.
bool Extension_Load(const uint8_t* body, int size, const uint8_t* base);
// Preparation step of the loaded packages; true.
bool Extension_Prepare();

// Runs the extensions' init functions at game start; false when one is missing.
bool Extension_Initialize();
// Runs their final functions at game end; false when one is missing.
bool Extension_Finalize();
