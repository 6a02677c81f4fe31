// Variables by name. A name is looked up first among the built-in variables, then in the name
// table of the object's scope (global variables for the global object, instance variables
// otherwise; id 100000 + slot), then in the object's named property list. Reads that find
// nothing, or a variable never given a value, answer undefined; tests answer a bool.

#include "gameplay/VariableFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "gameloop/Instance.h"
#include "gameloop/InstanceVariables.h"
#include "gameloop/WithObjIterator.h"

#include <iterator>

namespace {

// The variable id of a name for obj: a built-in index, 100000 + slot, or -1.
int FindId(KZObjectBase* obj, const char* name)
{
    const int builtIn = Variable_BuiltIn_Find(name);
    if (builtIn >= 0)
        return builtIn;
    const int slot = Code_Variable_Find_Slot_From_Name(obj, name);
    return slot >= 0 ? VARIABLE_ID_USER + slot : -1;
}

// Reads a variable of obj by name into out (a counted copy); false when it is known nowhere or
// holds no value.
bool ReadByName(KZObjectBase* obj, const char* name, RValue* out)
{
    if (!obj || !name)
        return false;
    const int id = FindId(obj, name);
    if (id >= 0) {
        RValue v;
        v.v64 = 0;
        v.flags = 0;
        v.kind = KIND_UNSET;
        const bool read = obj == g_pGlobal && id >= VARIABLE_ID_USER ? Variable_Global_GetVar(id, ARRAY_INDEX_NONE, &v)
                                                                    : Variable_GetValue_Direct(obj, id, ARRAY_INDEX_NONE, &v);
        if (read && RV_Kind(&v) != KIND_UNSET) {
            *out = v;
            return true;
        }
        FREE_RValue(&v);
        return false;
    }
    if (obj->m_pProperties)
        if (RVariable* e = obj->m_pProperties->Find(name)) {
            COPY_RValue(out, &e->m_value);
            return true;
        }
    return false;
}

bool ExistsByName(KZObjectBase* obj, const char* name)
{
    RValue v;
    RV_Clear(&v);
    const bool found = ReadByName(obj, name, &v);
    FREE_RValue(&v);
    return found;
}

// result = the variable's value, or undefined.
void ResultByName(RValue& result, KZObjectBase* obj, const char* name)
{
    RValue v;
    RV_Clear(&v);
    if (!ReadByName(obj, name, &v))
        RV_Clear(&v);
    FREE_RValue(&result);
    result = v;
}

// Writes a variable of obj by name: a built-in through its setter, otherwise the slot of that
// name, made when new.
void WriteByName(KZObjectBase* obj, const char* name, RValue* value)
{
    if (!name)
        return;
    const int builtIn = Variable_BuiltIn_Find(name);
    if (builtIn >= 0) {
        Variable_SetValue_Direct(obj, builtIn, ARRAY_INDEX_NONE, value);
        return;
    }
    const int slot = Code_Variable_FindAlloc_Slot_From_Name(obj, name);
    if (slot < 0)
        return;
    if (obj == g_pGlobal)
        Variable_Global_SetVar(VARIABLE_ID_USER + slot, ARRAY_INDEX_NONE, value);
    else
        Variable_SetValue_Direct(obj, VARIABLE_ID_USER + slot, ARRAY_INDEX_NONE, value);
}

// The instance of an id (marked and deactivated ones too); null for anything that is not an
// instance id.
CInstance* InstanceOf(int id) { return id >= VARIABLE_ID_USER ? Instance_Find(id) : nullptr; }

void F_VariableGlobalExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetBool(result, ExistsByName(g_pGlobal, KZGetString(args, 0)));
}

void F_VariableGlobalGet(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ResultByName(result, g_pGlobal, KZGetString(args, 0));
}

void F_VariableGlobalSet(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (g_pGlobal)
        WriteByName(g_pGlobal, KZGetString(args, 0), &args[1]);
}

// True when a live instance of the target has the variable.
void F_VariableInstanceExists(RValue& result, CInstance* self, CInstance* other, int, RValue* args)
{
    const char* name = KZGetString(args, 1);
    bool found = false;
    for (WithObjIterator it(KZGetInt32(args, 0), self, other, false); CInstance* inst = *it; it.Next())
        if (Instance_IsLive(inst) && ExistsByName(inst, name)) {
            found = true;
            break;
        }
    Result_SetBool(result, found);
}

void F_VariableInstanceGet(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ResultByName(result, InstanceOf(KZGetInt32(args, 0)), KZGetString(args, 1));
}

void F_VariableInstanceSet(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (CInstance* inst = InstanceOf(KZGetInt32(args, 0)))
        WriteByName(inst, KZGetString(args, 1), &args[2]);
}

// Appends a name to the array in result (null names are skipped).
void AppendName(RValue& result, int32_t* count, const char* name)
{
    if (!name)
        return;
    RValue text;
    RV_Clear(&text);
    KZSetString(&text, name);
    SET_RValue_Array(&result, &text, (*count)++);
    FREE_RValue(&text);
}

// The names of the instance's variables that hold a value: its named property list bucket by
// bucket, then its slots in the map's order.
void F_VariableInstanceGetNames(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    FREE_RValue(&result);
    result.kind = KIND_ARRAY;
    result.pRefArray = ARRAY_RefAlloc(&result);
    CInstance* inst = InstanceOf(KZGetInt32(args, 0));
    if (!inst)
        return;
    int32_t count = 0;
    if (CVariableList* list = inst->m_pProperties)
        for (RVariable* bucket : list->m_buckets)
            for (RVariable* e = bucket; e; e = e->m_pNext) {
                if (RV_Kind(&e->m_value) == KIND_UNSET)
                    continue;
                if (RV_Kind(&e->m_key) == KIND_INT32)
                    AppendName(result, &count, g_VarNamesInstance.Get(e->m_key.v32 - VARIABLE_ID_USER));
                else
                    AppendName(result, &count, RV_Text(&e->m_key));
            }
    for (auto [slot, cell] : inst->VarCellsBySlot())
        if (RV_Kind(cell) != KIND_UNSET)
            AppendName(result, &count, g_VarNamesInstance.Get(slot));
}

const SFunctionEntry s_functions[] = {
    {"variable_global_exists", F_VariableGlobalExists, 1},
    {"variable_global_get", F_VariableGlobalGet, 1},
    {"variable_global_set", F_VariableGlobalSet, 2},
    {"variable_instance_exists", F_VariableInstanceExists, 2},
    {"variable_instance_get", F_VariableInstanceGet, 2},
    {"variable_instance_set", F_VariableInstanceSet, 3},
    {"variable_instance_get_names", F_VariableInstanceGetNames, 1},
};

} // namespace

void AddVariableFunctions() { Family_Register(s_functions, std::size(s_functions)); }
