// The Object constructor's functions that read, list and define properties:
// getPrototypeOf, getOwnPropertyDescriptor, getOwnPropertyNames, keys, create, defineProperty
// and defineProperties. Sealing and freezing are in ObjectIntegrity.cpp.

#include "js/ObjectFunctions.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "core/LinkedList.h"
#include "core/ObjectBase.h"
#include "js/ArrayObjects.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/ObjectModel.h"
#include "js/OwnPropertyNames.h"
#include "js/PropertyDescriptors.h"
#include "js/StartUp.h"

namespace {

constexpr int32_t ATTR_ALL = ERV_Enumerable | ERV_Configurable | ERV_Writable;

// The properties object of defineProperties; null after raising TypeError (or the fatal error
// for a kind no conversion knows).
KZObjectBase* PropertiesObject(const RValue& props)
{
    switch (props.kind & KIND_MASK) {
    case KIND_OBJECT:
        if (props.pObj)
            return props.pObj;
        break;
    case KIND_UNDEFINED:
    case KIND_NULL:
        break;
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
        dbg_csol->Output("should be converting this to a Boolean or Number but they don't exist yet\n");
        break;
    case KIND_STRING:
        dbg_csol->Output("should be converting this to a String but they don't exist yet\n");
        break;
    default:
        KZError("unhandled type for F_JS_ToObject");
        return nullptr;
    }
    JSThrowTypeError("NoMessage");
    return nullptr;
}

// defineProperties on obj: all descriptors are converted first, so a bad one defines nothing;
// a refused definition keeps those defined before it. False when an exception was raised.
bool DefineProperties(KZObjectBase* obj, const RValue& props)
{
    KZObjectBase* source = PropertiesObject(props);
    if (!source)
        return false;
    LinkedList<TDescriptorPair> list;
    list.m_DeleteType = eDelete_Delete;
    bool ok = true;
    JS_ForEachOwnName(source, ERV_Enumerable, [&](RValue* name) {
        RValue value;
        RV_Clear(&value);
        F_JS_Object_Get(source, &value, RV_Text(name));
        if (g_fDoExceptionUnwind) {
            FREE_RValue(&value);
            ok = false;
            return false;
        }
        if ((value.kind & KIND_MASK) == KIND_UNSET)
            return true;
        auto* pair = new TDescriptorPair();
        COPY_RValue(&pair->m_name, name);
        list.AddTail(pair);
        int r = F_JS_ToPropertyDescriptor(&pair->m_desc, &value);
        FREE_RValue(&value);
        // A getter of the descriptor that raised: the exception goes on, nothing is defined.
        if (g_fDoExceptionUnwind) {
            ok = false;
        } else if (r != 0) {
            JSThrowTypeError("NoMessage");
            ok = false;
        }
        return ok;
    });
    for (TDescriptorPair* p = list.m_pFirst; ok && p; p = LinkedList<TDescriptorPair>::Next(p)) {
        if (JS_DefineThroughHook(obj, RV_Text(&p->m_name), &p->m_desc, true) == 2) {
            JSThrowTypeError("NoMessage");
            ok = false;
        }
    }
    list.Clear();
    return ok;
}

// A new Array of obj's own names passing mask, each element a string with attributes 7.
void OwnNamesArray(RValue& result, KZObjectBase* obj, int mask)
{
    int count = JS_ForEachOwnName(obj, mask, [](RValue*) { return true; });
    F_JSNewArray_NoArguments(result, nullptr, nullptr, count, nullptr);
    KZObjectBase* store = JS_ObjectOf(result) ? JS_ElementStore(result.pObj) : nullptr;
    if (!store)
        return;
    int k = 0;
    JS_ForEachOwnName(obj, mask, [&](RValue* name) {
        if (k >= count || k >= store->m_numSlots)
            return false;
        RValue* cell = JS_SlotCell(store, k++);
        ASSIGN_RValue(cell, name);
        cell->flags = ATTR_ALL;
        return true;
    });
}

} // namespace

void F_JS_Object_getPrototypeOf(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ObjectArgument(argc, args, 0);
    if (!obj)
        return;
    RValue proto;
    if (RValue* own = JS_OwnEntry(obj, "[[Prototype]]")) {
        COPY_RValue(&proto, own);
        proto.flags = 0;
    } else {
        RV_Clear(&proto);
        proto.kind = KIND_NULL;
    }
    FREE_RValue(&result);
    result = proto;
}

void F_JS_Object_getOwnPropertyDescriptor(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ObjectArgument(argc, args, 0);
    if (!obj)
        return;
    RValue name;
    RV_Clear(&name);
    if (!JS_ArgToString(name, argc, args, 1, "Could not convert property name to a string"))
        return;
    RValue desc;
    RV_Clear(&desc);
    JS_GetOwnPropertyStored(obj, RV_Text(&name), &desc);
    F_JS_FromPropertyDescriptor(&result, &desc);
    FREE_RValue(&desc);
    FREE_RValue(&name);
}

void F_JS_Object_getOwnPropertyNames(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (KZObjectBase* obj = JS_ObjectArgument(argc, args, 0))
        OwnNamesArray(result, obj, 0);
}

void F_JS_Object_keys(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (KZObjectBase* obj = JS_ObjectArgument(argc, args, 0))
        OwnNamesArray(result, obj, ERV_Enumerable);
}

void F_JS_Object_create(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue proto = JS_Arg(argc, args, 0);
    const bool isNull = (proto.kind & KIND_MASK) == KIND_NULL;
    if (!JS_ObjectOf(proto) && !isNull) {
        JSThrowTypeError("NoMessage");
        return;
    }
    RValue made;
    RV_Clear(&made);
    JS_StandardBuiltInObjectConstructor(made, nullptr, nullptr, 0, nullptr);
    KZObjectBase* obj = made.pObj;
    if (isNull)
        obj->AddNull("[[Prototype]]", 0);
    else
        obj->Add("[[Prototype]]", proto.pObj, 0);
    FREE_RValue(&result);
    result = made;
    // Whatever the second argument holds, undefined included, it is a properties object.
    if (argc >= 2)
        DefineProperties(obj, args[1]);
}

void F_JS_Object_defineProperty(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ObjectArgument(argc, args, 0);
    if (!obj)
        return;
    RValue attributes = JS_Arg(argc, args, 2), name, desc;
    RV_Clear(&name);
    RV_Clear(&desc);
    if (!JS_ArgToString(name, argc, args, 1, "NoMessage"))
        return;
    int converted = F_JS_ToPropertyDescriptor(&desc, &attributes);
    // A getter of the descriptor that raised: the exception goes on, nothing is defined.
    const bool raised = g_fDoExceptionUnwind;
    bool defined = !raised && converted == 0 && JS_DefineThroughHook(obj, RV_Text(&name), &desc, true) != 2;
    FREE_RValue(&name);
    FREE_RValue(&desc);
    if (raised)
        return;
    if (defined)
        JS_SetObjectResult(result, obj);
    else
        JSThrowTypeError("NoMessage");
}

void F_JS_Object_defineProperties(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ObjectArgument(argc, args, 0);
    if (obj && DefineProperties(obj, JS_Arg(argc, args, 1)))
        JS_SetObjectResult(result, obj);
}
