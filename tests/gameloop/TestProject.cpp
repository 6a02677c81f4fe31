// The binding tests' compiled project.

#include "TestProject.h"

#include "core/KZRValue.h"
#include "core/StackTrace.h"

int g_TestProjectCreateCalls = 0;
int g_TestProjectScriptCalls = 0;

// The ids given here are only starting values. A loader may overwrite them, so
// TestProject_InitLLVM sets them again.
SKZVar g_TestVarScore = {"shape_count", 0};
SKZVar g_TestVarLives = {"frame_total", 1};
SKZVar g_TestVarX = {"x", -1};
SKZFunc g_TestFuncStringLength = {"string_length", 0};
SKZFunc g_TestFuncMissing = {"no_such_function", 0};

namespace {

void qsl_Object_obj_test_Create_0(CInstance*, CInstance*)
{
    // The trace object lives as long as the body, so the entry is on the stack trace only while
    // the function runs.
    SKZStackTrace trace("qsl_Object_obj_test_Create_0", 1);
    ++g_TestProjectCreateCalls;
}

// The result is returned as it came in, so the counter is the only sign that the script ran.
KZRValue& qsl_Script_scr_twice(CInstance*, CInstance*, KZRValue& result, int, KZRValue**)
{
    SKZStackTrace trace("qsl_Script_scr_twice", 1);
    ++g_TestProjectScriptCalls;
    return result;
}

void qsl_Room_room_Create(CInstance*, CInstance*) { SKZStackTrace trace("qsl_Room_room_Create", 1); }

// Both tables end with a null pointer, as no count of their entries is passed along.
SKZVar* g_Vars[] = {&g_TestVarScore, &g_TestVarLives, &g_TestVarX, nullptr};
SKZFunc* g_Funcs[] = {&g_TestFuncStringLength, &g_TestFuncMissing, nullptr};

} // namespace

// The array size must agree with nCodeCount below and with the declaration in the header.
SCodeBinding g_TestQSLFuncs[3] = {
    {"qsl_Object_obj_test_Create_0", qsl_Object_obj_test_Create_0},
    // Scripts are stored with the event type and called with their own.
    {"qsl_Script_scr_twice", reinterpret_cast<PFUNC_KZCEvent>(reinterpret_cast<void*>(qsl_Script_scr_twice))},
    {"qsl_Room_room_Create", qsl_Room_room_Create},
};

void TestProject_InitLLVM(SLLVMVars* vars)
{
    // Clears what an earlier load or run left behind, so that each test starts from the same
    // tables.
    g_TestProjectCreateCalls = g_TestProjectScriptCalls = 0;
    g_TestVarScore.id = 0;
    g_TestVarLives.id = 1;
    g_TestVarX.id = -1;
    g_TestFuncStringLength.index = g_TestFuncMissing.index = 0;
    vars->pWAD = nullptr;
    vars->nWADLength = 0;
    vars->nGlobalVariables = 1;
    vars->nInstanceVariables = 2;
    vars->nCodeCount = 3;
    vars->ppVars = g_Vars;
    vars->ppFuncs = g_Funcs;
    vars->pQSLFuncs = g_TestQSLFuncs;
    // The address of the head pointer is passed, not its value, so a reader follows the trace as
    // it changes.
    vars->ppStackTrace = &SKZStackTrace::s_pStart;
}
