// Global variables: reading and writing them in the global object (by slot, or by id in its
// property list when it has no slots), and applying a saved state read by the buffers.

#include "core/Errors.h"
#include "core/Functions.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "core/Variables.h"

namespace {

bool UsesPropertyList(const KZObjectBase* obj) { return obj->m_numSlots == 0 && obj->m_pProperties; }

} // namespace

bool Variable_Global_GetVar(int id, int arrayIndex, RValue* out)
{
    if (!g_pGlobal)
        return false;
    if (UsesPropertyList(g_pGlobal))
        return g_pGlobal->m_pProperties->GetVar(id, arrayIndex, out);
    if (id < VARIABLE_ID_USER)
        return false;
    RValue* cell = g_pGlobal->GetSlotCell(id - VARIABLE_ID_USER);
    if (!cell)
        return false;
    bool result = GET_RValue(out, cell, arrayIndex);
    if (!g_pGlobal->m_pProperties || (out->kind & KIND_MASK) != KIND_UNSET)
        return result;
    // Object/GC mode: a global never written by slot may live as a named property, or name a
    // built-in function.
    const char* name = Code_Variable_Find_Name(nullptr, VARIABLE_SCOPE_GLOBAL, id);
    if (!name)
        return result;
    if (RVariable* e = g_pGlobal->m_pProperties->Find(name)) {
        // NOTE: a counted copy: out is released by its holder like any other value.
        ASSIGN_RValue(out, &e->m_value);
        return true;
    }
    int index = -1;
    if (Code_Function_Find(name, &index) && index >= 0 && index < the_numb) {
        KZObjectBase* fn = KZSetInstance(out);
        fn->Add("[[Call_Cpp]]", (void*)the_functions[index].function, 0);
        return true;
    }
    return result;
}

void Variable_Global_SetVar(int id, int arrayIndex, RValue* value)
{
    if (!g_pGlobal)
        return;
    if (UsesPropertyList(g_pGlobal)) {
        g_pGlobal->m_pProperties->SetVar(id, arrayIndex, value);
        return;
    }
    if (id < VARIABLE_ID_USER)
        return;
    if (RValue* cell = g_pGlobal->GetSlotCell(id - VARIABLE_ID_USER))
        Variable_WriteCell(cell, arrayIndex, value);
}

void Variable_Global_ApplyState(SGlobalVariableState* state)
{
    if (g_pGlobal) {
        for (int32_t i = 0; i < state->m_count; ++i)
            if (RValue* cell = g_pGlobal->GetSlotCell(i))
                ASSIGN_RValue(cell, &state->m_pValues[i]);
        globdecl.setLength(0);
        if (state->m_flagCount > 0 && globdecl.setLength(state->m_flagCount))
            for (int32_t i = 0; i < state->m_flagCount; ++i)
                globdecl.m_pItems[i] = state->m_pFlags[i];
    }
    Variable_Global_FreeState(state);
}

void Variable_Global_FreeState(SGlobalVariableState* state)
{
    for (int32_t i = 0; i < state->m_count; ++i)
        FREE_RValue(&state->m_pValues[i]);
    MemoryManager::Free(state->m_pValues);
    MemoryManager::Free(state->m_pFlags);
    *state = SGlobalVariableState();
}
