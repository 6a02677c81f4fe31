// The bytecode interpreter's entry point.
// TODO(issue 13): placeholder until the interpreter exists.

#include "vm/VM.h"

#include "core/Errors.h"

bool VM::Exec(CCode*, CInstance*, CInstance*, RValue*, KZObjectBase*, int, RValue*, int, int)
{
    KZError("bytecode execution is not available in this build");
    return false;
}
