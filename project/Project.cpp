// The compiled shape-editor project's binding record. The project's objects, scripts and
// creation codes are added here as they are compiled; until then the tables are empty.

#include "Project.h"

#include "core/CodeTables.h"
#include "core/StackTrace.h"

namespace {

// The variable and function tables, each ended by a null entry.
SKZVar* g_Vars[] = {nullptr};
SKZFunc* g_Funcs[] = {nullptr};
// TODO(project): one entry per code block of the data file, in its order.
SCodeBinding g_QSLFuncs[1] = {{"", nullptr}};

} // namespace

void InitLLVM(SLLVMVars* vars)
{
    vars->pWAD = nullptr;
    vars->nWADLength = 0;
    vars->nGlobalVariables = 0;
    vars->nInstanceVariables = 0;
    vars->nCodeCount = 0;
    vars->ppVars = g_Vars;
    vars->ppFuncs = g_Funcs;
    vars->pQSLFuncs = g_QSLFuncs;
    vars->ppStackTrace = &SKZStackTrace::s_pStart;
}
