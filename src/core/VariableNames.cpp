// Variable names and ids: the name tables and the lookups between names, ids and slots. The
// tables only grow while the program runs; every name stored is the table's own copy.

#include "core/VariableNames.h"

#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/Variables.h"

#include <cstring>

// Maps variable names to ids and back through two separate stores. VarNames is a flat list that
// gains one entry per new name, while the cARRAY_OF_POINTERS tables hold names at slots, either
// chosen by the caller or picked by AddPointer. Both give ids as 100,000 plus a position, so one
// id can mean different names in each; g_subFunctionsOption decides which store
// Variable_GetName_Scope reads. Searches are linear and compare exact text.
char** VarNames = nullptr;
int VarNumb = 0;
// Each table starts with capacity 8, nothing used, growth step 8 and no block, so a capacity above
// 0 doesn't prove that m_pItems can be read.
cARRAY_OF_POINTERS<char> g_VarNamesGlobal = {8, 0, 8, nullptr};
cARRAY_OF_POINTERS<char> g_VarNamesInstance = {8, 0, 8, nullptr};
cARRAY_OF_POINTERS<char> g_VarNamesLocal = {8, 0, 8, nullptr};
SLocalVariableNames* g_localVariableNamesForFunctions = nullptr;
int g_numFunctionsForLocalVars = 0;
int g_nGlobalVariables = 0;
int g_nInstanceVariables = 0;
int g_nLocalVariables = 0;

namespace {

const char* const UNKNOWN_VARIABLE = "<unknown variable>";

// Makes sure the item block of t exists for its capacity (tables start with a capacity and no
// block).
template <class T>
bool EnsureItems(cARRAY_OF_POINTERS<T>& t)
{
    if (t.m_pItems || t.m_capacity <= 0)
        return true;
    t.m_pItems = (T**)MemoryManager::Alloc(sizeof(T*) * (size_t)t.m_capacity, __FILE__, __LINE__, true);
    return t.m_pItems != nullptr;
}

int FindSlot(const cARRAY_OF_POINTERS<char>& t, const char* name)
{
    if (!name || !t.m_pItems)
        return -1;
    for (int i = 0; i < t.m_used && i < t.m_capacity; ++i)
        if (t.m_pItems[i] && strcmp(t.m_pItems[i], name) == 0)
            return i;
    return -1;
}

// Stores a copy of name at slot of t, growing t to cover the slot; false for a bad slot.
bool SetName(cARRAY_OF_POINTERS<char>& t, const char* name, int slot)
{
    // The range check comes before any growth, so a bad slot leaves the table as it was.
    if (slot < 0 || slot >= VARIABLE_SLOT_LIMIT)
        return false;
    if (slot >= t.m_capacity) {
        int step = t.m_growStep > 0 ? t.m_growStep : 8;
        // Rounds up to the next whole step: slot 17 with step 8 gives (2 + 1) * 8 = 24. Cutting
        // the result to the limit below still covers the slot, since the slot is under that limit.
        int want = (slot / step + 1) * step;
        if (want > VARIABLE_SLOT_LIMIT)
            want = VARIABLE_SLOT_LIMIT;
        if (!t.SetCapacity(want))
            return false;
    }
    if (!EnsureItems(t))
        return false;
    // The table owns its names, so the one being replaced is released here or it would leak.
    MemoryManager::Free(t.m_pItems[slot]);
    t.m_pItems[slot] = KZStrDup(name);
    // m_used is one past the highest slot written, not a count of names: writing slot 5 in an
    // empty table makes it 6.
    if (t.m_used < slot + 1)
        t.m_used = slot + 1;
    return true;
}

// In object/GC mode the global object shares the instance table, so its names and those of
// instances draw on the same slots.
cARRAY_OF_POINTERS<char>& TableFor(KZObjectBase* obj)
{
    return (obj == g_pGlobal && !g_fJSGarbageCollection) ? g_VarNamesGlobal : g_VarNamesInstance;
}

} // namespace

// Stores the pointer itself, not a copy. On success the table owns it and later frees it through
// MemoryManager; on -1 it still belongs to the caller.
template <class T>
int cARRAY_OF_POINTERS<T>::AddPointer(T* p)
{
    if (!EnsureItems(*this))
        return -1;
    for (int i = 0; i < m_used && i < m_capacity; ++i) {
        if (!m_pItems[i]) {
            m_pItems[i] = p;
            return i;
        }
    }
    if (m_used >= m_capacity) {
        // A growth step of 0 marks a table of fixed size, which refuses new entries once it is
        // full and has no holes.
        if (m_growStep == 0 || m_capacity + m_growStep > VARIABLE_SLOT_LIMIT || !SetCapacity(m_capacity + m_growStep))
            return -1;
    }
    m_pItems[m_used] = p;
    return m_used++;
}

// Changes the capacity, never m_growStep, so a table emptied with 0 can grow again later.
template <class T>
bool cARRAY_OF_POINTERS<T>::SetCapacity(int n)
{
    if (n < 0)
        return false;
    if (n == 0) {
        if (m_pItems)
            for (int i = 0; i < m_used && i < m_capacity; ++i)
                MemoryManager::Free(m_pItems[i]);
        MemoryManager::Free(m_pItems);
        m_pItems = nullptr;
        m_capacity = 0;
        m_used = 0;
        return true;
    }
    if (m_pItems && n < m_capacity) {
        // Names are freed only below m_used, but every dropped position is nulled. The block keeps
        // its size; only the recorded capacity shrinks.
        for (int i = n; i < m_capacity; ++i) {
            if (i < m_used)
                MemoryManager::Free(m_pItems[i]);
            m_pItems[i] = nullptr;
        }
        if (m_used > n)
            m_used = n;
        m_capacity = n;
        return true;
    }
    if (m_pItems) {
        if (!MemoryManager::SetLength((void**)&m_pItems, sizeof(T*) * (size_t)n, __FILE__, __LINE__))
            return false;
        // Must run while m_capacity still holds the old size: going from 8 to 16 clears entries 8
        // to 15, which the searches then skip as holes.
        memset(m_pItems + m_capacity, 0, sizeof(T*) * (size_t)(n - m_capacity));
    }
    m_capacity = n;
    return EnsureItems(*this);
}

// The member bodies are in this .cpp, so this instantiation is what lets other sources link
// against the char version.
template struct cARRAY_OF_POINTERS<char>;

int Variable_FindNameNoAlloc(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < VarNumb; ++i)
        if (VarNames[i] && strcmp(VarNames[i], name) == 0)
            return VARIABLE_ID_USER + i;
    return -1;
}

int Variable_FindName(const char* name)
{
    if (!name)
        return -1;
    int id = Variable_FindNameNoAlloc(name);
    if (id >= 0)
        return id;
    // VarNumb rises only after the name is stored, so a failed resize leaves the count and
    // existing ids unchanged. With 3 names present, a new one gets id 100,003.
    if (VarNumb >= VARIABLE_SLOT_LIMIT
        || !MemoryManager::SetLength((void**)&VarNames, sizeof(char*) * (size_t)(VarNumb + 1), __FILE__, __LINE__))
        return -1;
    VarNames[VarNumb] = KZStrDup(name);
    return VARIABLE_ID_USER + VarNumb++;
}

const char* Variable_GetName(int id)
{
    if (id < VARIABLE_ID_USER || id - VARIABLE_ID_USER >= VarNumb || !VarNames[id - VARIABLE_ID_USER])
        return UNKNOWN_VARIABLE;
    return VarNames[id - VARIABLE_ID_USER];
}

int Code_Variable_Find(const char* name)
{
    // Built-ins are tried first, so a name that is also a built-in gives its registry index and is
    // not added to VarNames.
    int index = Variable_BuiltIn_Find(name);
    return index >= 0 ? index : Variable_FindName(name);
}

bool Code_Variable_Init(int globals, int instances, int)
{
    if (globals < 0 || globals > VARIABLE_SLOT_LIMIT || instances < 0 || instances > VARIABLE_SLOT_LIMIT) {
        rel_csol->Output("ERROR: variable counts %d and %d are out of range\n", globals, instances);
        return false;
    }
    // The global table is sized first; if that fails, the instance table is not touched. A count
    // of 0 frees the names of that table.
    return g_VarNamesGlobal.SetCapacity(globals) && g_VarNamesInstance.SetCapacity(instances);
}

int Code_Variable_Find_Set(const char* name, int scope, int slot)
{
    if (!name)
        return -1;
    switch (scope) {
    case VARIABLE_SCOPE_SELF:
        if (!SetName(g_VarNamesInstance, name, slot))
            return -1;
        break;
    case VARIABLE_SCOPE_GLOBAL:
        if (!SetName(g_VarNamesGlobal, name, slot))
            return -1;
        break;
    case VARIABLE_SCOPE_BUILTIN:
        // The slot is ignored here, and the result is a registry index rather than a slot plus
        // 100,000.
        return Variable_BuiltIn_Find(name);
    // Other scopes, locals among them, record no name; the slot is only checked and turned into an
    // id, such as 5 into 100,005.
    default:
        if (slot < 0 || slot >= VARIABLE_SLOT_LIMIT)
            return -1;
        break;
    }
    return slot + VARIABLE_ID_USER;
}

int Code_Variable_Find_Slot_From_Name(KZObjectBase* obj, const char* name) { return FindSlot(TableFor(obj), name); }

int Code_Variable_Find_Slot_From_Global_Name(const char* name) { return FindSlot(g_VarNamesGlobal, name); }

int Code_Variable_Find_Slot_From_Local_Name(const char* name) { return FindSlot(g_VarNamesInstance, name); }

int Code_Variable_FindAlloc_Slot_From_Name(KZObjectBase* obj, const char* name)
{
    cARRAY_OF_POINTERS<char>& t = TableFor(obj);
    int slot = FindSlot(t, name);
    // Also ends the call for a null name, for which FindSlot gave -1, before anything is copied.
    if (slot >= 0 || !name)
        return slot;
    char* copy = KZStrDup(name);
    slot = t.AddPointer(copy);
    // AddPointer did not take the copy, so it is released here.
    if (slot < 0)
        MemoryManager::Free(copy);
    return slot;
}

const char* Variable_GetName_Scope(const char* functionName, int scope, int id)
{
    // Without this option the scope and function name play no part.
    if (!g_subFunctionsOption)
        return Variable_GetName(id);
    if (id < VARIABLE_ID_USER)
        return UNKNOWN_VARIABLE;
    int pos = id - VARIABLE_ID_USER;
    if (scope == VARIABLE_SCOPE_LOCAL || scope == VARIABLE_SCOPE_ENCLOSING_LOCAL) {
        for (int i = 0; i < g_numFunctionsForLocalVars; ++i) {
            const SLocalVariableNames& f = g_localVariableNamesForFunctions[i];
            // The first entry with a matching function name decides, even if the position lies
            // past its names. The result can be null for a local without a name.
            if (functionName && f.m_pFunctionName && strcmp(f.m_pFunctionName, functionName) == 0)
                return pos < f.m_count ? f.m_ppNames[pos] : UNKNOWN_VARIABLE;
        }
        return UNKNOWN_VARIABLE;
    }
    const cARRAY_OF_POINTERS<char>* t = nullptr;
    if (scope == VARIABLE_SCOPE_GLOBAL)
        t = &g_VarNamesGlobal;
    else if (scope == VARIABLE_SCOPE_SELF || scope == VARIABLE_SCOPE_STACKTOP || scope == VARIABLE_SCOPE_CHAIN
             || scope >= VARIABLE_ID_USER)
        t = &g_VarNamesInstance;
    // Scopes with no table, such as other, all and noone, end here too.
    if (!t || pos >= t->m_used || pos >= t->m_capacity)
        return UNKNOWN_VARIABLE;
    // NOTE: a hole gives null, as the debugger expects; callers that print must allow it.
    return t->m_pItems ? t->m_pItems[pos] : nullptr;
}

const char* Code_Variable_Find_Name(const char* functionName, int scope, int id)
{
    // Covers every id below 100,000, including those from 10,000 up that lie outside the built-in
    // range.
    if (id < VARIABLE_ID_USER)
        return Variable_BuiltIn_Find_Name(id);
    return Variable_GetName_Scope(functionName, scope, id);
}

void FINALIZE_Code_Variable() {}
