// A small compiled project for the binding tests: three compiled functions (an event, a
// script and a room creation code), two instance variables and one global, a built-in variable, and two functions of
// which the runner provides only one.
#pragma once

#include "core/CodeTables.h"

// How often each compiled function ran.
extern int g_TestProjectCreateCalls;
extern int g_TestProjectScriptCalls;
// The project's tables (their ids and indices are filled by the loader).
extern SKZVar g_TestVarScore;
extern SKZVar g_TestVarLives;
extern SKZVar g_TestVarX;
extern SKZFunc g_TestFuncStringLength;
extern SKZFunc g_TestFuncMissing;
extern SCodeBinding g_TestQSLFuncs[3];

// The project's InitLLVM: fills the record and resets the tables and counters.
void TestProject_InitLLVM(SLLVMVars* vars);
