// The registry of built-in variables (indices are their ids for the whole run) and the table
// of user variables declared global.

#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/VariableNames.h"
#include "core/Variables.h"

#include <cstring>

RBuiltinVariable builtin_variables[MAX_BUILTIN_VARIABLES];
int builtin_numb = 0;
cARRAY_STRUCTURE<bool> globdecl;

namespace {

constexpr int GLOBDECL_INITIAL = 10000;
constexpr int GLOBDECL_STEP = 1000;

} // namespace

// Resizes the block and zeroes only the items past the old count, so kept flags survive growth. A
// length of 0 frees the block and succeeds; a negative one frees it too but returns false. Zeroing
// by bytes suits only plain element types.
template <class T>
bool cARRAY_STRUCTURE<T>::setLength(int n)
{
    if (n <= 0) {
        MemoryManager::Free(m_pItems);
        m_pItems = nullptr;
        m_count = 0;
        return n == 0;
    }
    if (!MemoryManager::SetLength((void**)&m_pItems, sizeof(T) * (size_t)n, __FILE__, __LINE__))
        return false;
    if (n > m_count)
        memset((void*)(m_pItems + m_count), 0, sizeof(T) * (size_t)(n - m_count));
    m_count = n;
    return true;
}

// The member body lives in this file, so another element type used elsewhere needs its own
// instantiation here.
template struct cARRAY_STRUCTURE<bool>;

// The id is the registration order, so reordering calls renumbers the variables. Names are not
// checked for duplicates; a lookup finds the earliest.
void Variable_BuiltIn_Add(const char* name, TGetVarRoutine getter, TSetVarRoutine setter, bool)
{
    if (builtin_numb >= MAX_BUILTIN_VARIABLES) {
        ShowMessage("INTERNAL ERROR: Adding too many variables");
        return;
    }
    RBuiltinVariable& v = builtin_variables[builtin_numb++];
    MemoryManager::Free(v.name);
    v.name = KZStrDup(name);
    v.getter = getter;
    v.setter = setter;
    // A null setter makes the variable read-only: Variable_SetValue_Direct then returns false.
    v.canSet = setter != nullptr;
}

int Variable_BuiltIn_Find(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < builtin_numb; ++i)
        if (builtin_variables[i].name && strcmp(builtin_variables[i].name, name) == 0)
            return i;
    return -1;
}

const char* Variable_BuiltIn_Find_Name(int index)
{
    if (index < 0 || index >= builtin_numb || !builtin_variables[index].name)
        return "<unknown built-in variable>";
    return builtin_variables[index].name;
}

void Variable_Global_Init()
{
    // Dropping the old block first makes the next call zero the whole table; resizing alone would
    // keep earlier declarations.
    globdecl.setLength(0);
    globdecl.setLength(GLOBDECL_INITIAL);
}

void Variable_Global_Declare(int id)
{
    if (id < VARIABLE_ID_USER)
        return;
    int pos = id - VARIABLE_ID_USER;
    if (pos >= VARIABLE_SLOT_LIMIT) {
        KZError("global variable id %d is out of range", id);
        return;
    }
    // Grows in whole steps: with 10000 flags, position 12500 gives 13000.
    if (pos >= globdecl.m_count) {
        int n = globdecl.m_count;
        while (n <= pos)
            n += GLOBDECL_STEP;
        if (!globdecl.setLength(n))
            return;
    }
    globdecl.m_pItems[pos] = true;
}

bool Variable_Global_Declared(int id)
{
    if (id < VARIABLE_ID_USER)
        return false;
    int pos = id - VARIABLE_ID_USER;
    // Positions past the table count as undeclared; a query never grows it.
    return pos < globdecl.m_count && globdecl.m_pItems[pos];
}

void FINALIZE_Variable_Main()
{
    for (RBuiltinVariable& v : builtin_variables) {
        MemoryManager::Free(v.name);
        // Clearing the entry keeps a later registration in this slot from freeing the old name
        // again.
        v = RBuiltinVariable{};
    }
    builtin_numb = 0;
    globdecl.setLength(0);
}
