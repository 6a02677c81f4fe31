// The binding record of the compiled project and the naming of variables and functions at
// load. The project's tables are compiled into the same executable and trusted; their names
// are resolved against what the runner registered and what the data file declared.

#include "gameloop/CodeBinding.h"

#include "core/Console.h"
#include "core/Functions.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/StackTrace.h"
#include "core/VariableNames.h"
#include "core/Variables.h"

namespace {

PFN_InitLLVM s_initLLVM = nullptr;
int s_unresolved = 0;

} // namespace

void CodeBinding_SetProject(PFN_InitLLVM initLLVM) { s_initLLVM = initLLVM; }

void CodeBinding_Create()
{
    CodeBinding_Free();
    if (!s_initLLVM)
        return;
    g_pLLVMVars = (SLLVMVars*)MemoryManager::Alloc(sizeof(SLLVMVars), __FILE__, __LINE__, true);
    if (!g_pLLVMVars)
        return;
    s_initLLVM(g_pLLVMVars);
    if (g_pLLVMVars->nCodeCount < 0)
        g_pLLVMVars->nCodeCount = 0;
    g_nKZCode = g_pLLVMVars->nCodeCount;
    if (g_pLLVMVars->ppStackTrace)
        g_ppKZStackTrace = g_pLLVMVars->ppStackTrace;
}

bool CodeBinding_PrepareVariables()
{
    if (SLLVMVars* rec = g_pLLVMVars) {
        if (!g_pGlobal && rec->nGlobalVariables > 0)
            g_nGlobalVariables = rec->nGlobalVariables;
        if (rec->nInstanceVariables > 0)
            g_nInstanceVariables = rec->nInstanceVariables;
        if (!Code_Variable_Init(g_nGlobalVariables, g_nInstanceVariables, 0))
            return false;
        // The first entries of the one variable table name both the instance and the global
        // slots, in table order.
        for (int i = 0; rec->ppVars && rec->ppVars[i]; ++i) {
            const char* name = rec->ppVars[i]->pName;
            if (i < g_nInstanceVariables)
                Code_Variable_Find_Set(name, VARIABLE_SCOPE_SELF, i);
            if (i < g_nGlobalVariables)
                Code_Variable_Find_Set(name, VARIABLE_SCOPE_GLOBAL, i);
        }
        for (int i = 0; rec->ppVars && rec->ppVars[i]; ++i)
            if (rec->ppVars[i]->id == -1)
                rec->ppVars[i]->id = Variable_BuiltIn_Find(rec->ppVars[i]->pName);
    }
    if (!g_pGlobal) {
        int slots = g_nGlobalVariables > g_nInstanceVariables ? g_nGlobalVariables : g_nInstanceVariables;
        g_pGlobal = KZObjectBase::Alloc((unsigned)slots, KIND_UNSET, false);
    }
    g_pScopeHead = g_pGlobal;
    return g_pGlobal != nullptr;
}

void CodeBinding_BindTables()
{
    s_unresolved = 0;
    SLLVMVars* rec = g_pLLVMVars;
    if (!rec)
        return;
    for (int i = 0; rec->ppVars && rec->ppVars[i]; ++i)
        rec->ppVars[i]->id = Code_Variable_Find(rec->ppVars[i]->pName);
    for (int i = 0; rec->ppFuncs && rec->ppFuncs[i]; ++i) {
        SKZFunc* f = rec->ppFuncs[i];
        int index = -1;
        if (!Code_Function_Find(f->pName, &index)) {
            rel_csol->Output("ERROR: the game calls function %s, which this runner does not provide\n",
                             f->pName ? f->pName : "");
            ++s_unresolved;
        }
        f->index = index;
    }
}

int CodeBinding_UnresolvedCount() { return s_unresolved; }

void CodeBinding_Free()
{
    if (g_pLLVMVars && g_ppKZStackTrace == g_pLLVMVars->ppStackTrace)
        g_ppKZStackTrace = &SKZStackTrace::s_pStart;
    MemoryManager::Free(g_pLLVMVars);
    g_pLLVMVars = nullptr;
}
