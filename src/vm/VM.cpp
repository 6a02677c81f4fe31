// The bytecode interpreter's entry point.
// TODO(bytecode interpreter): placeholder until the interpreter exists.

#include "vm/VM.h"

#include "core/Errors.h"

bool g_fVMTrace = false;
bool g_fVMUse = true;

int ParamSize(int type)
{
    static const int sizes[] = {8, 4, 4, 8, 4, 4, 4};
    return type >= 0 && type < 7 ? sizes[type] : 0;
}

void VM::Init() {}

void VM::Quit() {}

bool VM::Exec(CCode*, CInstance*, CInstance*, RValue*, KZObjectBase*, int, RValue*, int, int)
{
    KZError("bytecode execution is not available in this build");
    return false;
}
