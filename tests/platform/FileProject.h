// A small compiled project for the file tests: its step event hands the instance to a hook,
// and the hook calls built-ins the way compiled code does, through the function indices the
// loader resolved by name.
#pragma once

#include "core/CodeTables.h"
#include "core/KZRValue.h"

#include <functional>
#include <vector>

class CInstance;

// Called by every step event with its instance; empty by default.
extern std::function<void(CInstance* self)> g_FileProjectStep;

// The project's InitLLVM: fills the binding record; the function indices are resolved at load.
void FileProject_InitLLVM(SLLVMVars* vars);
// Calls a built-in of the project's function table by name with copies of the arguments, as
// compiled code does; the test fails for a name the project does not call.
KZRValue FileProject_Call(CInstance* self, const char* name, const std::vector<KZRValue>& args);
