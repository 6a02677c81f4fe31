// Variable names and ids: the run-time name table (ids 100,000 and up), the global and
// instance name tables by slot that the loader fills, and the local-variable names of each
// compiled function. Ids below 10,000 are built-in variables (their registry index); ids of
// 100,000 and above are user variables in slot id - 100,000.
#pragma once

#include <cstdint>

class KZObjectBase;

// Ids below this are built-in variables.
constexpr int VARIABLE_ID_BUILTIN_END = 10000;
// Ids from this on are user variables: slot = id - VARIABLE_ID_USER.
constexpr int VARIABLE_ID_USER = 100000;
// The highest user slot (exclusive) accepted from a data file or a script; bounds every table
// sized by a slot so that a corrupt number cannot ask for gigabytes.
constexpr int VARIABLE_SLOT_LIMIT = 1 << 20;

// Scope numbers that select a name table (the same numbers name instance targets).
enum eVariableScope : int {
    VARIABLE_SCOPE_SELF = -1,
    VARIABLE_SCOPE_OTHER = -2,
    VARIABLE_SCOPE_ALL = -3,
    VARIABLE_SCOPE_NOONE = -4,
    VARIABLE_SCOPE_GLOBAL = -5,
    VARIABLE_SCOPE_BUILTIN = -6,
    VARIABLE_SCOPE_LOCAL = -7,
    VARIABLE_SCOPE_STACKTOP = -9,
    VARIABLE_SCOPE_CHAIN = -11,
    VARIABLE_SCOPE_ENCLOSING_LOCAL = -12,
};

// A growable table of pointers: entries below m_used may be null (holes).
template <class T>
struct cARRAY_OF_POINTERS {
    int32_t m_capacity;
    int32_t m_used;
    int32_t m_growStep;
    T** m_pItems;

    // Stores p in the first hole, else appends it (growing by the step when full); its slot,
    // or -1 when the table cannot grow.
    int AddPointer(T* p);
    // Makes the table hold n entries (growing zero-fills; shrinking frees what is dropped); 0
    // frees everything. False when memory ran out.
    bool SetCapacity(int n);
    // Entry i, or null for a hole or a position outside the table.
    T* Get(int i) const { return (i >= 0 && i < m_used && i < m_capacity) ? m_pItems[i] : nullptr; }
};

// One function's local-variable names.
struct SLocalVariableNames {
    char* m_pFunctionName;
    int32_t m_count;
    char** m_ppNames; // m_count names, null for a name the file did not give
};

// Names created at run time: name p has id 100,000 + p.
extern char** VarNames;
extern int VarNumb;
// Names by slot of the global, instance and local variables.
extern cARRAY_OF_POINTERS<char> g_VarNamesGlobal;
extern cARRAY_OF_POINTERS<char> g_VarNamesInstance;
extern cARRAY_OF_POINTERS<char> g_VarNamesLocal;
// Local-variable names per compiled function.
extern SLocalVariableNames* g_localVariableNamesForFunctions;
extern int g_numFunctionsForLocalVars;
// Slot counts of the global object, of instances and of local frames (set by the loader).
extern int g_nGlobalVariables;
extern int g_nInstanceVariables;
extern int g_nLocalVariables;

// The id of a run-time name, appended (as a copy) when new; -1 when the table is full.
int Variable_FindName(const char* name);
// The id of a run-time name, -1 when absent (nothing is added).
int Variable_FindNameNoAlloc(const char* name);
// The run-time name of an id, "<unknown variable>" when there is none.
const char* Variable_GetName(int id);
// The built-in index of a name, else its run-time id (appended when new).
int Code_Variable_Find(const char* name);
// Sizes the global and instance name tables; false (nothing changed) for a count outside
// 0 to VARIABLE_SLOT_LIMIT.
bool Code_Variable_Init(int globals, int instances, int unused);
// Records a variable of the data file: scope -1 or -5 names slot in the instance or global
// table; scope -6 gives the built-in index (-1 when not a built-in); every valid case gives
// slot + 100,000. -1 for a bad slot or name.
int Code_Variable_Find_Set(const char* name, int scope, int slot);
// The slot of a name: in the global table for the global object outside object/GC mode, else
// in the instance table; -1 when absent.
int Code_Variable_Find_Slot_From_Name(KZObjectBase* obj, const char* name);
// The slot of a name in the global table, -1 when absent.
int Code_Variable_Find_Slot_From_Global_Name(const char* name);
// The slot of a name in the instance table, -1 when absent.
int Code_Variable_Find_Slot_From_Local_Name(const char* name);
// As Code_Variable_Find_Slot_From_Name, adding the name when absent.
int Code_Variable_FindAlloc_Slot_From_Name(KZObjectBase* obj, const char* name);
// The name of variable id in a scope of a function (see the scope rules in the .cpp).
const char* Variable_GetName_Scope(const char* functionName, int scope, int id);
// The name of a variable: a built-in's name below 100,000, else Variable_GetName_Scope.
const char* Code_Variable_Find_Name(const char* functionName, int scope, int id);
// Nothing to do.
void FINALIZE_Code_Variable();
