// The code tables: storage of the code modes, the binding record and the loader's tables, and
// the checked lookup of a code index in the compiled-function table.

#include "core/CodeTables.h"

#include <cstring>

bool g_fKZC = true;
bool g_fCompiledToVM = false;
SLLVMVars* g_pLLVMVars = nullptr;
int g_nKZCode = 0;
const int32_t* g_ppKZCode = nullptr;
int g_numSubFunctions = 0;
const SSubFunction* g_pSubFunctions = nullptr;
int g_numGlobalScripts = 0;
const int32_t* g_pGlobalScripts = nullptr;

SCodeBinding* Code_GetBinding(int codeIndex)
{
    if (!g_pLLVMVars || !g_pLLVMVars->pQSLFuncs || codeIndex < 0 || codeIndex >= g_pLLVMVars->nCodeCount)
        return nullptr;
    return &g_pLLVMVars->pQSLFuncs[codeIndex];
}

int32_t Code_TableWord(const int32_t* table, int i)
{
    int32_t w;
    memcpy(&w, table + i, sizeof w);
    return w;
}
