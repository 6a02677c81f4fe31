// The platform-service tests' compiled project.

#include "ServicesProject.h"

#include "core/Constants.h"
#include "core/Errors.h"
#include "core/Functions.h"
#include "core/KZRValue.h"
#include "core/StackTrace.h"
#include "core/ValueArray.h"
#include "core/Variables.h"
#include "support/Values.h"

// Supplies hand-written event and script functions in the form the runner expects of compiled
// code, and records what they do in one shared log. ServicesProject_InitLLVM hands the tables of
// variables, functions and code to the loader and resets the shared state, so a new load starts
// with an empty log and no hook. The tests then run the game and read the log through
// ServicesLog_Take.
std::vector<std::string> g_ServicesLog;
std::function<void()> g_ServicesScriptHook;

namespace {

// Nothing here fills in the id; it has to be resolved before the create event reads the variable
// through it.
SKZVar g_VAR_os_type = {"os_type", -1};
SKZFunc g_FUNC_os_get_config = {"os_get_config", 0};
SKZFunc g_FUNC_os_is_paused = {"os_is_paused", 0};

void qsl_Object_obj_export_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_export_Create_0", 1);
    KZRValue type, windows, config;
    Variable_GetValue_Direct((KZObjectBase*)self, g_VAR_os_type.id, ARRAY_INDEX_NONE, &type);
    Code_Constant_Find("os_windows", &windows);
    g_ServicesLog.push_back(Real(type) == Real(windows) ? "windows" : "not windows");
    KZQSL_CallLegacyFunction(self, other, config, 0, g_FUNC_os_get_config.index, nullptr);
    g_ServicesLog.push_back("config " + TextOf(config));
}

void qsl_Object_obj_export_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_export_Step_0", 1);
    KZRValue paused;
    KZQSL_CallLegacyFunction(self, other, paused, 0, g_FUNC_os_is_paused.index, nullptr);
    g_ServicesLog.push_back("paused " + TextOf(paused));
}

KZRValue& qsl_Script_scr_fail(CInstance*, CInstance*, KZRValue& result, int, KZRValue**)
{
    SKZStackTrace trace("qsl_Script_scr_fail", 1);
    // Logged before the error is raised, so the entry exists however KZError leaves the script.
    g_ServicesLog.push_back("fail");
    KZError("callback went wrong");
    return result;
}

KZRValue& qsl_Script_scr_log(CInstance* self, CInstance*, KZRValue& result, int argc, KZRValue** args)
{
    SKZStackTrace trace("qsl_Script_scr_log", 1);
    // A callback should run without a self, so one that has it makes the line differ.
    std::string line = std::string("log") + (self ? " with self" : "");
    for (int i = 0; i < argc; ++i)
        line += " " + std::string(KindName(args[i])) + ":" + TextOf(*args[i]);
    g_ServicesLog.push_back(line);
    return result;
}

KZRValue& qsl_Script_scr_hook(CInstance*, CInstance*, KZRValue& result, int, KZRValue**)
{
    SKZStackTrace trace("qsl_Script_scr_hook", 1);
    g_ServicesLog.push_back("hook");
    // Calling an empty std::function throws, hence the test.
    if (g_ServicesScriptHook)
        g_ServicesScriptHook();
    return result;
}

PFUNC_KZCEvent AsEvent(PFUNC_KZCScript script)
{
    return reinterpret_cast<PFUNC_KZCEvent>(reinterpret_cast<void*>(script));
}

SKZVar* g_Vars[] = {&g_VAR_os_type, nullptr};
SKZFunc* g_Funcs[] = {&g_FUNC_os_get_config, &g_FUNC_os_is_paused, nullptr};
// The position in this table is the code index used by the game data and the SERVICES_CODE
// constants, so the order matters.
SCodeBinding g_QSLFuncs[] = {
    {"qsl_Object_obj_export_Create_0", qsl_Object_obj_export_Create_0},
    {"qsl_Object_obj_export_Step_0", qsl_Object_obj_export_Step_0},
    // Scripts are stored with the event type and called with their own.
    {"qsl_Script_scr_fail", AsEvent(qsl_Script_scr_fail)},
    {"qsl_Script_scr_log", AsEvent(qsl_Script_scr_log)},
    {"qsl_Script_scr_hook", AsEvent(qsl_Script_scr_hook)},
};

} // namespace

void ServicesProject_InitLLVM(SLLVMVars* vars)
{
    g_ServicesLog.clear();
    g_ServicesScriptHook = nullptr;
    // Several tests load the project in one process; an id from an earlier load must not survive.
    g_VAR_os_type.id = -1;
    vars->pWAD = nullptr;
    vars->nWADLength = 0;
    vars->nGlobalVariables = 0;
    vars->nInstanceVariables = 0;
    vars->nCodeCount = (int)(sizeof g_QSLFuncs / sizeof g_QSLFuncs[0]);
    vars->ppVars = g_Vars;
    vars->ppFuncs = g_Funcs;
    vars->pQSLFuncs = g_QSLFuncs;
    vars->ppStackTrace = &SKZStackTrace::s_pStart;
}

std::string ServicesLog_Take()
{
    std::string all;
    for (const std::string& line : g_ServicesLog)
        all += (all.empty() ? "" : "; ") + line;
    // Emptying the log makes the next take show just what ran since this one.
    g_ServicesLog.clear();
    return all;
}
