// The built-in functions through which compiled object-mode code reaches the layer. Most of
// them belong to the modules of their operators (calls, exceptions, for-in, arrays); this
// module registers the whole table and holds the six that belong nowhere else: this, other,
// null, the global scope, object literals and accessor pairs.

#include "js/CompiledCodeHelpers.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ObjectBase.h"
#include "core/VariableList.h"
#include "core/Variables.h"
#include "js/ArrayObjects.h"
#include "js/Calls.h"
#include "js/Exceptions.h"
#include "js/ObjectModel.h"
#include "js/PropertyDescriptors.h"
#include "js/PropertyEnumeration.h"
#include "js/StartUp.h"

namespace {

// The order fixes the helpers' function indices; every entry carries the flag.
const SFunctionEntry s_helpers[] = {
    {"$ERROR", F_JSError, 1, true},
    {"ERROR", F_JSError, 1, true},
    {"testFailed", F_JSError, 1, true},
    {"@@typeof@@", F_JSTypeof, 1, true},
    {"@@new@@", F_JSNew, 1, true},
    {"@@delete@@", F_JSDelete, 1, true},
    {"@@try_hook@@", F_JSTryHook, 2, true},
    {"@@try_unhook@@", F_JSTryUnHook, 0, true},
    {"@@throw@@", F_JSThrow, 1, true},
    {"@@finish_catch@@", F_JSFinishCatch, 0, true},
    {"@@finish_finally@@", F_JSFinishFinally, 0, true},
    {"@@script_ref@@", F_JSScriptRef, 0, true},
    {"@@instanceof@@", F_JSInstanceOf, 2, true},
    {"@@This@@", F_JSThis, 0, true},
    {"@@Null@@", F_JSNull, 0, true},
    {"@@Other@@", F_JSOther, 0, true},
    {"@@GlobalScope@@", F_JSGlobalScope, 0, true},
    {"@@NewQSLArray@@", F_NewQSLArray, 0, true},
    {"@@NewArray@@", F_JSNewArray, 0, true},
    {"@@NewObject@@", F_JSNewObject, 0, true},
    {"@@NewProperty@@", F_JSNewProperty, 0, true},
    {"@@ForInIterator@@", F_JSForInIterator, 0, true},
    {"@@ForInIteratorGetNext@@", F_JSForInIteratorGetNext, 0, true},
    {"@@ForInIteratorDelete@@", F_JSForInIteratorDelete, 0, true},
};

// Makes result an object value of obj. The callers pass an empty result: a counted content is
// released all the same, and the flags stay as the caller set them.
void SetObject(RValue& result, KZObjectBase* obj)
{
    if (RV_HoldsRef(&result))
        FREE_RValue__Pre(&result);
    result.v64 = 0;
    result.pObj = obj;
    result.kind = KIND_OBJECT;
}

// The object an argument refers to; null when it holds none.
KZObjectBase* ObjectOf(int argc, RValue* args, int i)
{
    if (!args || i >= argc)
        return nullptr;
    uint32_t k = args[i].kind & KIND_MASK;
    return k == KIND_OBJECT || k == KIND_ACCESSOR ? args[i].pObj : nullptr;
}

// One pair of an object literal.
void AddLiteralMember(KZObjectBase* obj, const RValue& name, const RValue& value)
{
    const char* text = (name.kind & KIND_MASK) == KIND_STRING ? RV_Text(&name) : nullptr;
    int slot = JS_NameSlot(obj, text);
    if (slot >= 0) {
        if (RValue* cell = JS_SlotCell(obj, slot)) {
            ASSIGN_RValue(cell, &value);
            cell->flags = ERV_Enumerable | ERV_Configurable | ERV_Writable;
        }
        return;
    }
    if (!obj->m_pProperties)
        return;
    // NOTE: no search for an earlier entry of the name: a repeated name gets a second entry in
    // front of the first, so reads find the newer value.
    RVariable* entry = CVariableList::Alloc(&name);
    FREE_RValue(&entry->m_value);
    COPY_RValue(&entry->m_value, &value);
    entry->m_value.flags |= ERV_Enumerable | ERV_Configurable | ERV_Writable;
    obj->m_pProperties->Add(entry);
}

} // namespace

void InitJavaScriptFunctions() { Family_Register(s_helpers, sizeof s_helpers / sizeof s_helpers[0]); }

void F_JSThis(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    SetObject(result, reinterpret_cast<KZObjectBase*>(self));
}

void F_JSOther(RValue& result, CInstance*, CInstance* other, int, RValue*)
{
    SetObject(result, reinterpret_cast<KZObjectBase*>(other));
}

void F_JSNull(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    if (RV_HoldsRef(&result))
        FREE_RValue__Pre(&result);
    result.v64 = 0;
    result.kind = KIND_NULL;
}

void F_JSGlobalScope(RValue& result, CInstance*, CInstance*, int, RValue*) { SetObject(result, g_pScopeHead); }

void F_JSNewObject(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue made;
    RV_Clear(&made);
    KZObjectBase* obj = KZSetInstance(&made);
    JS_StandardObjectStart(obj);
    for (int i = 0; args && i + 1 < argc; i += 2)
        AddLiteralMember(obj, args[i], args[i + 1]);
    FREE_RValue(&result);
    result = made;
}

void F_JSNewProperty(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    KZObjectBase* pair = JS_NewAccessorPair();
    // A side whose argument holds no object stays empty, which the accessor calls treat as
    // absent.
    JS_SetAccessorFunction(pair, 0, ObjectOf(argc, args, 1));
    JS_SetAccessorFunction(pair, 1, ObjectOf(argc, args, 0));
    FREE_RValue(&result);
    result.pObj = pair;
    result.kind = KIND_OBJECT;
}
