// The game-service tests' compiled project.

#include "SteamProject.h"

#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "core/StackTrace.h"
#include "gameloop/Run.h"
#include "support/Values.h"

std::function<void()> g_SteamStepHook;
std::function<void(int)> g_SteamEventHook;
std::vector<SteamEventRecord> g_SteamEvents;
int g_SteamSteps = 0;

namespace {

void qsl_Object_obj_steam_Step_0(CInstance*, CInstance*)
{
    SKZStackTrace trace("qsl_Object_obj_steam_Step_0", 1);
    // Counted before the hook runs, so the hook sees the number of the step it is in, starting
    // from 1.
    ++g_SteamSteps;
    if (g_SteamStepHook)
        g_SteamStepHook();
}

void qsl_Object_obj_steam_Other_69(CInstance*, CInstance*)
{
    SKZStackTrace trace("qsl_Object_obj_steam_Other_69", 1);
    // The hook comes before the lock and the walk, so changes it makes to the map are recorded.
    if (g_SteamEventHook)
        g_SteamEventHook(g_HTTP_AsyncLoad);
    SteamEventRecord record;
    record["@step"] = std::to_string(g_SteamSteps);
    DS_AutoMutex lock;
    // Without a map the event is still recorded, with "@step" alone.
    if (CDS_Map* map = GetDsMap(g_HTTP_AsyncLoad)) {
        for (MapStore* e = map->First(); e; e = map->Next(e))
            record[TextOf(e->m_key)] = std::string(KindName(&e->m_value)) + " " + TextOf(e->m_value);
    }
    g_SteamEvents.push_back(record);
}

// Positions 0 and 1 match the code numbers that SteamGame::Start gives obj_steam's step event and
// its other event 69.
SCodeBinding g_QSLFuncs[] = {
    {"qsl_Object_obj_steam_Step_0", qsl_Object_obj_steam_Step_0},
    {"qsl_Object_obj_steam_Other_69", qsl_Object_obj_steam_Other_69},
};
SKZVar* g_Vars[] = {nullptr};
SKZFunc* g_Funcs[] = {nullptr};

} // namespace

void SteamProject_InitLLVM(SLLVMVars* vars)
{
    // Results of an earlier game are dropped here, so tests set their hooks after the start.
    g_SteamStepHook = nullptr;
    g_SteamEventHook = nullptr;
    g_SteamEvents.clear();
    g_SteamSteps = 0;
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
