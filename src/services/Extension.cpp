// Extension packages.
// TODO: placeholder until extensions exist; there are no extension functions to call.

#include "services/Extension.h"

int* callkind = nullptr;
int* calllist = nullptr;

int Extension_Function_GetArguments(int) { return -100; }
int Extension_Function_GetId(const char*) { return -1; }
// No native library is ever loaded: every definition fails and every call answers 0.
int DLL_Define(const char*, const char*, int, int, const int*, int) { return -1; }
void DLL_Call(int, int, RValue*, RValue* result)
{
    FREE_RValue(result);
    RV_SetReal(result, 0);
}
void DLL_Free(const char*) {}
void Ext_Call(int, int, RValue*, RValue*) {}

bool ExtDisabled = false;

bool Extension_Prepare() { return true; }

bool Extension_Initialize() { return true; }
bool Extension_Finalize() { return true; }
