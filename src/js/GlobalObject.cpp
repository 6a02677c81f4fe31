// The global object of object mode and the WZ object. The WZ object makes the engine's
// built-in functions, constants and global built-in variables reachable as properties of one
// object, and sits last in the scope chain so that free names nothing else resolves find them.

#include "js/GlobalObject.h"

#include "core/Constants.h"
#include "core/Functions.h"
#include "core/ObjectBase.h"
#include "core/VariableList.h"
#include "core/Variables.h"
#include "js/GlobalFunctions.h"
#include "js/ObjectModel.h"
#include "js/StartUp.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

KZObjectBase* g_pWZObject = nullptr;

namespace {

// The three values the global object holds, filled at each setup.
RValue s_JSundefined;
RValue s_JSnan;
RValue s_JSinfinity;

void SetBits(RValue& v, uint64_t bits)
{
    v.v64 = (int64_t)bits;
    v.flags = 0;
    v.kind = KIND_NUMBER;
}

// The global functions, in the order they are bound.
const struct {
    const char* name;
    TRoutine native;
} s_globalFunctions[] = {
    {"isNaN", F_JS_IsNaN},
    {"isFinite", F_JS_IsFinite},
    {"parseInt", JS_Global_parseInt},
    {"parseFloat", JS_Global_parseFloat},
    {"decodeURI", JS_Global_unimplemented},
    {"decodeURIComponent", JS_Global_unimplemented},
    {"encodeURI", JS_Global_unimplemented},
    {"encodeURIComponent", JS_Global_unimplemented},
};

// Fills an object with many properties at once. A name met again replaces the earlier value
// in place, as Add does; but Add searches the object's list (and its "[[Extensible]]") at
// every call, and that list's buckets are fixed, so thousands of names would cost time growing
// with the square of their count. The filler keeps its own map of the cells it has handed out.
class CPropertyFiller {
public:
    explicit CPropertyFiller(KZObjectBase* obj) : m_obj(obj)
    {
        if (!obj->m_pProperties)
            return;
        for (RVariable* head : obj->m_pProperties->m_buckets)
            for (RVariable* e = head; e; e = e->m_pNext)
                if (RV_Kind(&e->m_key) == KIND_STRING && RV_Text(&e->m_key))
                    m_cells.emplace(RV_Text(&e->m_key), &e->m_value);
    }

    // The emptied cell of name: the earlier one of that name, else its variable slot or a new
    // list entry; null without either. name must outlive the filler.
    RValue* Cell(const char* name)
    {
        RValue* cell = nullptr;
        if (auto it = m_cells.find(name); it != m_cells.end()) {
            cell = it->second;
        } else if (int slot = JS_NameSlot(m_obj, name); slot >= 0) {
            cell = JS_SlotCell(m_obj, slot);
        } else if (m_obj->m_pProperties) {
            RVariable* entry = CVariableList::Alloc(name);
            m_obj->m_pProperties->Add(entry);
            cell = &entry->m_value;
        }
        if (!cell)
            return nullptr;
        m_cells.emplace(name, cell);
        FREE_RValue(cell);
        return cell;
    }
    void SetObject(const char* name, KZObjectBase* value, int flags)
    {
        if (RValue* cell = Cell(name)) {
            cell->pObj = value;
            cell->flags = flags;
            cell->kind = KIND_OBJECT;
        }
    }

private:
    KZObjectBase* m_obj;
    std::unordered_map<std::string_view, RValue*> m_cells;
};

// The WZ object's three runs, every property enumerable only: the built-in functions (a
// variadic one with "length" -1), the built-in constants but one named "global" (which would
// hide the global object's binding), and the global built-in variables as accessor pairs.
void FillWZObject(KZObjectBase* wz)
{
    CPropertyFiller filler(wz);
    for (int i = 0; i < the_numb; ++i) {
        const RFunction& f = the_functions[i];
        filler.SetObject(f.name, JS_SetupFunction(f.function, f.argumentCount, false), ERV_Enumerable);
    }
    for (int i = 0; i < const_numb; ++i) {
        const char* name = const_names[i];
        if (!name || strcmp(name, "global") == 0)
            continue;
        if (RValue* cell = filler.Cell(name)) {
            COPY_RValue(cell, &const_values[i]);
            cell->flags = ERV_Enumerable;
        }
    }
    for (int i = 0; i < builtin_numb; ++i) {
        const RBuiltinVariable& v = builtin_variables[i];
        if (v.name && isGlobalBuiltinVar(v.name))
            filler.SetObject(v.name, JS_SetupBuiltinProperty(v.getter, v.setter), ERV_Enumerable);
    }
}

} // namespace

void JS_GlobalObjectSetup()
{
    KZObjectBase* global = g_pGlobal;
    if (!global)
        return;
    RV_Clear(&s_JSundefined);
    SetBits(s_JSnan, 0x7FFFFFFFFFFFFFFFull);
    SetBits(s_JSinfinity, 0x7FF0000000000000ull);
    global->Add("undefined", s_JSundefined, 0);
    global->Add("NaN", s_JSnan, 0);
    global->Add("Infinity", s_JSinfinity, 0);
    for (const auto& f : s_globalFunctions)
        global->Add(f.name, JS_SetupFunction(f.native, 0, false), ERV_Configurable | ERV_Writable);
    // The start-up points "[[Prototype]]" at Object.prototype once it exists.
    JS_StandardObjectStart(global);

    RValue made;
    RV_Clear(&made);
    KZObjectBase* wz = KZSetInstance(&made);
    JS_StandardObjectStart(wz);
    g_pWZObject = wz;
    FillWZObject(wz);
    global->Add("wz", wz, ERV_Enumerable);
    global->Add("global", global, ERV_Enumerable);

    if (g_pScopeHead)
        g_pScopeHead->m_pScopeNext = wz;
    wz->m_pScopeNext = nullptr;
}
