// The compiled shape-editor project's binding record. The project's objects, scripts and
// creation codes are added here as they are compiled; until then the code table is the
// demonstration game's.

#include "Project.h"

#include "Demo.h"

#include "core/CodeTables.h"
#include "core/StackTrace.h"

namespace {

// The variable and function tables, each ended by a null entry.
SKZVar* g_Vars[] = {nullptr};
SKZFunc* g_Funcs[] = {nullptr};

} // namespace

void InitLLVM(SLLVMVars* vars)
{
    vars->pWAD = nullptr;
    vars->nWADLength = 0;
    vars->nGlobalVariables = 0;
    vars->nInstanceVariables = 0;
    // TODO(project): the shape editor's table, one entry per code block of its data file.
    vars->nCodeCount = g_DemoCodeCount;
    vars->ppVars = g_Vars;
    vars->ppFuncs = g_Funcs;
    vars->pQSLFuncs = g_DemoQSLFuncs;
    vars->ppStackTrace = &SKZStackTrace::s_pStart;
}
