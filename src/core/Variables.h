// Variable access: the one road by which code reads and writes variables. Built-in variables
// go through the registry of getters and setters; user variables of an object through its
// slots, hash map or property list; globals through the global object; and, for the
// interpreter and the object layer, along the scope chain. Also the table of declared globals.
// Variables of other instances by target are the game loop's (gameloop/InstanceVariables.h),
// the saved form of all globals the buffers' (containers/RValueBuffer.h). Shared by the
// runner and the compiled project.
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CInstance;
class IBuffer;

// A built-in variable's accessor: reads into out or stores value (element arrayIndex, or
// ARRAY_INDEX_NONE). self is null when the object accessed is not an instance.
typedef bool (*TGetVarRoutine)(CInstance* self, int arrayIndex, RValue* out);
typedef bool (*TSetVarRoutine)(CInstance* self, int arrayIndex, RValue* value);

struct RBuiltinVariable {
    char* name;
    TGetVarRoutine getter;
    TSetVarRoutine setter; // null for a read-only variable
    bool canSet;
};

constexpr int MAX_BUILTIN_VARIABLES = 500;
extern RBuiltinVariable builtin_variables[MAX_BUILTIN_VARIABLES];
extern int builtin_numb;

// {count, items}: a flat array from the memory manager.
template <class T>
struct cARRAY_STRUCTURE {
    int32_t m_count = 0;
    T* m_pItems = nullptr;

    // Resizes to n items (new ones zeroed); 0 frees the items. False when memory ran out.
    bool setLength(int n);
};

// Flag p is set when user variable 100,000 + p was declared global.
extern cARRAY_STRUCTURE<bool> globdecl;
// Set by a read that found no instance (and by reads of missing properties).
extern bool g_fInstanceNotFound;
// Head of the scope chain (linked through m_pScopeNext), set by the interpreter and the loader.
extern KZObjectBase* g_pScopeHead;

// ---- Registry and declarations ----

// Registers a built-in variable (the last argument is not used); with 500 registered it
// shows "INTERNAL ERROR: Adding too many variables" and registers nothing.
void Variable_BuiltIn_Add(const char* name, TGetVarRoutine getter, TSetVarRoutine setter, bool unused);
// The registry index of a name, -1 when none.
int Variable_BuiltIn_Find(const char* name);
// The name of a registry index, "<unknown built-in variable>" outside the registry.
const char* Variable_BuiltIn_Find_Name(int index);
// Makes the declared-globals table 10,000 cleared flags.
void Variable_Global_Init();
// Flags a user variable id as declared global (the table grows by 1,000 flags as needed).
void Variable_Global_Declare(int id);
// True when id was declared global.
bool Variable_Global_Declared(int id);
// Empties the registry and frees the declared-globals table.
void FINALIZE_Variable_Main();

// ---- One object ----

// Reads variable id of obj (element arrayIndex) into out: a built-in through its getter, a user
// variable from the property list (object without slots) or its slot. False when it fails.
bool Variable_GetValue_Direct(KZObjectBase* obj, int id, int arrayIndex, RValue* out);
// Writes variable id of obj: false for a built-in without setter or a bad id.
bool Variable_SetValue_Direct(KZObjectBase* obj, int id, int arrayIndex, RValue* value);
// Writes value into a variable's cell (or its element arrayIndex): a cell written for the first
// time (unset) gets the flags enumerable, configurable and writable; a later write keeps its flags.
void Variable_WriteCell(RValue* cell, int arrayIndex, RValue* value);

// ---- Globals ----

// Reads global id (element arrayIndex) into out.
bool Variable_Global_GetVar(int id, int arrayIndex, RValue* out);
// Writes global id; a cell written for the first time gets flags 7, later writes keep them.
void Variable_Global_SetVar(int id, int arrayIndex, RValue* value);
// A saved global-variable block read but not applied: the values and the declared flags.
struct SGlobalVariableState {
    int32_t m_count = 0;
    RValue* m_pValues = nullptr;
    int32_t m_flagCount = 0;
    bool* m_pFlags = nullptr;
};
// Stores a read state in the globals (nothing without a global object) and empties it.
void Variable_Global_ApplyState(SGlobalVariableState* state);
// Releases a read state without applying it.
void Variable_Global_FreeState(SGlobalVariableState* state);

// ---- The scope chain ----

// Reads id from the first scope object that has it set.
bool Variable_Scope_GetVar(int id, int arrayIndex, RValue* out);
// Writes id where the scope chain has it, else in the head object.
void Variable_Scope_SetVar(int id, int arrayIndex, RValue* value);
// Deletes id where the chain first has it; false when it is not configurable.
bool Variable_Scope_DeleteVar(int id, int arrayIndex);
