// Extension packages.
// TODO: placeholder until extensions exist; there are no extension functions to call.

#include "services/Extension.h"

int* callkind = nullptr;
int* calllist = nullptr;

int Extension_Function_GetArguments(int) { return -100; }
int Extension_Function_GetId(const char*) { return -1; }
void DLL_Call(int, int, RValue*, RValue*) {}
void Ext_Call(int, int, RValue*, RValue*) {}

bool ExtDisabled = false;

bool Extension_Load(const uint8_t*, int, const uint8_t*) { return true; }
bool Extension_Prepare() { return true; }

bool Extension_Initialize() { return true; }
bool Extension_Finalize() { return true; }
