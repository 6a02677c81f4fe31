// The binding between the runner and the compiled project: the project hands over a function
// that fills the binding record (InitLLVM); the loader names the variable slots from it
// before the chunk walk and resolves the project's variable and function tables by name
// after it. The engine never names a project symbol: the runner's main (or a test) hands the
// project's InitLLVM over with CodeBinding_SetProject.
#pragma once

#include "core/CodeTables.h"

// The project's binding function.
typedef void (*PFN_InitLLVM)(SLLVMVars* vars);

// Hands over the project's InitLLVM (null: no compiled project).
void CodeBinding_SetProject(PFN_InitLLVM initLLVM);
// Allocates the binding record and lets the project fill it; takes its code count and its
// stack-trace head. Without a project the record stays null.
void CodeBinding_Create();
// Before the chunk walk: the slot counts and names from the record, built-in ids for the
// record's id -1 variables, and the global object (created when there is none).
bool CodeBinding_PrepareVariables();
// After the chunk walk: every variable of the project's table gets its id and every function
// its call index by name. A function the runner does not provide is reported in one line and
// keeps index -1, which the call bridge reports as an error when it is called.
void CodeBinding_BindTables();
// The number of project functions the last binding could not resolve.
int CodeBinding_UnresolvedCount();
// Frees the binding record.
void CodeBinding_Free();
