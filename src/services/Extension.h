// Extension packages as callable functions, and the native library calls behind them. Scripts
// call extension function id as call index 500000 + id; functions of native library files are
// bound to library symbols at preparation, and script code may define and call further native
// functions itself.
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CExtensionFunction;
class CInstance;
struct KZRValue;

// The highest function id of the kept packages (0 when none); every table below has
// maxfunction + 1 entries, indexed by id, and is null before preparation.
extern int maxfunction;
// Per id: the number of the native function definition (-1 for none).
extern int* calllist;
// Per id: the call kind, 0 a native library function (or nothing), 2 served by Ext_Call.
extern int* callkind;
// Per id: the function record (not owned), null for ids without one.
extern CExtensionFunction** callextfuncs;
// Per id: 0.
extern int* callcode;

// The "EXTN" reader: fills the package table; false (after naming the bad field) for a corrupt
// chunk, which stops the load.
bool Extension_Load(const uint8_t* body, int size, const uint8_t* base);
// Drops the packages of absent services, registers the constants, builds the tables and binds
// the native functions. Always true.
bool Extension_Prepare();
// Forgets the packages and the tables at shutdown, so that a game loaded next (a restart with
// another data file) starts without the previous game's extensions. Libraries stay open.
void Extension_Quit();
// Runs the include files' init functions at game start; false (after a fatal error) when one
// is missing or its script fails, and the remaining ones do not run.
bool Extension_Initialize();
// The same with the final functions at game end.
bool Extension_Finalize();

// Calls extension function id (not a call index) with argc values into result; false for an
// id outside 0..maxfunction or an unknown call kind.
bool Extension_Call_DLL_Function(int id, int argc, RValue* args, RValue* result);
// Calls a function served by the platform; none is on this platform, so the result stays as it
// was.
void Ext_Call(int id, int argc, RValue* args, RValue* result);
// The id of the extension function of that name, -1 when there is none.
int Extension_Function_GetId(const char* name);
// The argument count of extension function id, -100 when there is no such function.
int Extension_Function_GetArguments(int id);
// The name of extension function id, null when there is none.
const char* Extension_Function_GetName(int id);
// The call kind and the code entry of id (-1 and 0 outside the tables).
int Extension_Function_GetKind(int id);
int Extension_Function_GetCode(int id);

// Defines a function of a native library: convention 1 stdcall (anything else cdecl), argCount
// flags (non-zero for a string argument), a string result when resultIsString. Its number, or
// -1 (more than 16 arguments, a string among more than 4, no such library or symbol). Under
// "-ext" the library is not opened and the definition is made without it.
int DLL_Define(const char* library, const char* name, int convention, int argCount, const int* argIsString,
               int resultIsString);
// Calls native function number n with argc values into result (the real 0 when nothing is
// called: bad number, other argument count, library freed, "-ext").
void DLL_Call(int n, int argc, RValue* args, RValue* result);
// Closes the library opened under exactly that path; its functions are no longer called.
void DLL_Free(const char* library);
// DLL_Free for every library still open.
void DLL_Free_All();

// "-ext": native libraries are never opened, their functions never called.
extern bool ExtDisabled;
// Compiled code's call of extension function index - 500000 with counted copies of the
// arguments.
KZRValue& KZQSL_CallExtensionFunction(CInstance* self, CInstance* other, KZRValue& result, int argc, int index, KZRValue** args);
