// The extension tests' compiled project.

#include "ExtensionProject.h"

#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "core/Functions.h"
#include "core/KZRValue.h"
#include "core/StackTrace.h"
#include "gameloop/Run.h"
#include "services/Extension.h"
#include "support/Values.h"

#include <vector>

namespace {

// Plays the part of a compiled game project. ExtensionProject_InitLLVM hands the loader the code
// and function tables below, the handlers are then reached through the code table, and they report
// through one shared log. ExtensionLog_Take empties that log, so a line is reported once.
std::vector<std::string> s_log;

// CallExtension reads the index at call time, so a number stored through g_Funcs must be in place
// before the create event runs.
SKZFunc g_FUNC_ext_add = {"ext_add", 0};
SKZFunc g_FUNC_ext_join = {"ext_join", 0};
SKZFunc g_FUNC_ext_post_map = {"ext_post_map", 0};

KZRValue CallExtension(CInstance* self, const SKZFunc& f, std::vector<KZRValue> args)
{
    std::vector<KZRValue*> pointers;
    // By reference, because a copy would leave every pointer aimed at a dead loop variable. The
    // pointers reach into args, which lives until the call has returned.
    for (KZRValue& a : args)
        pointers.push_back(&a);
    KZRValue result;
    KZQSL_CallExtensionFunction(self, self, result, (int)args.size(), f.index, pointers.data());
    return result;
}

void qsl_Object_obj_ext_Create_0(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_obj_ext_Create_0", 1);
    s_log.push_back("add " + TextOf(CallExtension(self, g_FUNC_ext_add, {Num(2), Num(3)})));
    s_log.push_back("join " + TextOf(CallExtension(self, g_FUNC_ext_join, {Num(4), Str("ab")})));
    s_log.push_back("post " + TextOf(CallExtension(self, g_FUNC_ext_post_map, {Num(70), Num(42)})));
}

void qsl_Object_obj_ext_Other_70(CInstance*, CInstance*)
{
    SKZStackTrace trace("qsl_Object_obj_ext_Other_70", 1);
    // Held to the end of the handler, since the entries found below are read in place.
    DS_AutoMutex lock;
    CDS_Map* map = GetDsMap(g_HTTP_AsyncLoad);
    std::string line = "async";
    for (const char* key : {"source", "value", "note"}) {
        KZRValue k = Str(key);
        // A missing map or key is logged as "?", so with no map the line is "async source=?
        // value=? note=?".
        MapStore* e = map ? map->Find(&k) : nullptr;
        line += std::string(" ") + key + "=" + (e ? TextOf(e->m_value) : "?");
    }
    s_log.push_back(line);
}

KZRValue& qsl_Script_scr_init(CInstance*, CInstance*, KZRValue& result, int, KZRValue**)
{
    SKZStackTrace trace("qsl_Script_scr_init", 1);
    s_log.push_back("script init");
    return result;
}

// The record gets no count for this list; the null marks its end.
SKZFunc* g_Funcs[] = {&g_FUNC_ext_add, &g_FUNC_ext_join, &g_FUNC_ext_post_map, nullptr};
SKZVar* g_Vars[] = {nullptr};
// The order must match the EXT_CODE_ constants: create 0, other 70 1, scr_init 2.
SCodeBinding g_QSLFuncs[] = {
    {"qsl_Object_obj_ext_Create_0", qsl_Object_obj_ext_Create_0},
    {"qsl_Object_obj_ext_Other_70", qsl_Object_obj_ext_Other_70},
    // Scripts are stored with the event type and called with their own.
    {"qsl_Script_scr_init", reinterpret_cast<PFUNC_KZCEvent>(reinterpret_cast<void*>(qsl_Script_scr_init))},
};

} // namespace

void ExtensionProject_InitLLVM(SLLVMVars* vars)
{
    s_log.clear();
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

std::string ExtensionLog_Take()
{
    std::string all;
    for (const std::string& line : s_log)
        all += (all.empty() ? "" : "; ") + line;
    s_log.clear();
    return all;
}
