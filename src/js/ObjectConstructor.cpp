// Object.prototype and the Object constructor. Object.prototype is made by hand rather than
// as a standard object: it is the root of every chain, so its "[[Prototype]]" is null, and it
// holds the three default hooks that every object below it finds.

#include "js/ObjectConstructor.h"

#include "core/ObjectBase.h"
#include "js/Calls.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/ObjectFunctions.h"
#include "js/ObjectModel.h"
#include "js/ObjectPrototype.h"
#include "js/PropertyDescriptors.h"
#include "js/StartUp.h"
#include "js/TypeConversions.h"

// Builds the root of the object model once at start-up and supplies the two routines that turn a
// value into an object. JS_ObjectSetup walks the two tables below, wraps each routine as a
// function object and hangs it on the prototype or the constructor. A plain call lands in
// F_JSObjectCall, while construction goes through the "[[Construct]]" entry.
RValue s_JSObject = {{0}, 0, KIND_UNDEFINED};

namespace {

// Enumerable is left out, so Object.keys, which lists with ERV_Enumerable, skips these members.
constexpr int ATTR_METHOD = ERV_Configurable | ERV_Writable;

struct SNative {
    const char* name;
    TRoutine fn;
    int length;
};

// The constructor's functions, in the order they are added.
const SNative s_objectFunctions[] = {
    {"getPrototypeOf", F_JS_Object_getPrototypeOf, 1},
    {"getOwnPropertyDescriptor", F_JS_Object_getOwnPropertyDescriptor, 2},
    {"getOwnPropertyNames", F_JS_Object_getOwnPropertyNames, 1},
    {"create", F_JS_Object_create, 2},
    {"defineProperty", F_JS_Object_defineProperty, 3},
    {"defineProperties", F_JS_Object_defineProperties, 2},
    {"seal", F_JS_Object_seal, 1},
    {"freeze", F_JS_Object_freeze, 1},
    {"preventExtensions", F_JS_Object_preventExtensions, 1},
    {"isSealed", F_JS_Object_isSealed, 1},
    {"isFrozen", F_JS_Object_isFrozen, 1},
    {"isExtensible", F_JS_Object_isExtensible, 1},
    {"keys", F_JS_Object_keys, 1},
};

// Object.prototype's methods, in the order they are added; all have "length" 0.
const SNative s_prototypeMethods[] = {
    {"toString", F_JS_Object_prototype_toString, 0},
    {"toLocaleString", F_JS_Object_prototype_toLocaleString, 0},
    {"valueOf", F_JS_Object_prototype_valueOf, 0},
    {"hasOwnProperty", F_JS_Object_prototype_hasOwnProperty, 0},
    {"isPrototypeOf", F_JS_Object_prototype_isPrototypeOf, 0},
    {"propertyIsEnumerable", F_JS_Object_prototype_propertyIsEnumerable, 0},
};

// The local value is not released here, so the new object is left to the caller to store.
KZObjectBase* NewPlainObject()
{
    RValue v;
    RV_Clear(&v);
    return KZSetInstance(&v);
}

} // namespace

void F_JSObjectConstructor_Internal(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue arg = JS_Arg(argc, args, 0);
    switch (arg.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_STRING:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL: {
        RValue made;
        RV_Clear(&made);
        // Converts into a separate value, so result keeps its old contents unless the conversion
        // succeeds.
        int r = F_JS_ToObject(made, &arg);
        if (r == 0) {
            FREE_RValue(&result);
            // A plain struct copy hands over what made holds, so made must not be freed on this
            // path.
            result = made;
        } else {
            FREE_RValue(&made);
            // Any other nonzero code raises nothing here and leaves result unchanged.
            if (r == 1)
                JSThrowTypeError("Could not convert argument to new Object");
        }
        return;
    }
    case KIND_OBJECT:
        // An object kind with a null pointer falls through and gets a new object, as undefined and
        // null do.
        if (arg.pObj) {
            JS_SetObjectResult(result, arg.pObj);
            return;
        }
        break;
    default:
        break;
    }
    JS_StandardBuiltInObjectConstructor(result, nullptr, nullptr, 0, nullptr);
}

void F_JSObjectCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
{
    RValue arg = JS_Arg(argc, args, 0);
    if (arg.kind == KIND_NULL || arg.kind == KIND_UNDEFINED) {
        JS_StandardBuiltInObjectConstructor(result, nullptr, nullptr, 0, nullptr);
        return;
    }
    if (F_JSToObject(result, self, other, argc, args) == 1)
        JSThrowTypeError("NoMessage");
}

void JS_ObjectSetup()
{
    KZObjectBase* proto = NewPlainObject();
    KZObjectBase* ctor = JS_SetupFunction(F_JSObjectCall, 1, false);
    // Releases the earlier value first, so a repeated setup does not overwrite a held one.
    FREE_RValue(&s_JSObject);
    s_JSObject.pObj = ctor;
    s_JSObject.kind = KIND_OBJECT;

    // JS_PrototypeOf returns null for any kind but an object, so this entry ends every chain walk.
    proto->AddNull("[[Prototype]]", ATTR_METHOD);
    proto->Add("[[Class]]", "Object", 0);
    proto->Add("[[Extensible]]", true, 0);
    proto->Add("constructor", ctor, ATTR_METHOD);
    for (const SNative& m : s_prototypeMethods)
        proto->Add(m.name, JS_SetupFunction(m.fn, m.length, false), ATTR_METHOD);
    // JS_FindHook climbs the chain to these entries: an object with no hook of its own, directly
    // below, finds them on the second step. Where no "[[GetOwnProperty]]" is found, JS_GetProperty
    // reads unset.
    proto->Add("[[GetOwnProperty]]", (void*)&JS_DefaultGetOwnProperty, 0);
    proto->Add("[[DefineOwnProperty]]", (void*)&JS_DefineOwnProperty_Internal, 0);
    proto->Add("[[Delete]]", (void*)&JS_DeleteProperty, 0);

    g_KZJSStandardBuiltInObjectPrototype = proto;
    // Links function objects that inherit from Function.prototype to the hooks above.
    if (JS_Standard_Builtin_Function_Prototype)
        JS_Standard_Builtin_Function_Prototype->Add("[[Prototype]]", proto, 0);

    for (const SNative& f : s_objectFunctions)
        ctor->Add(f.name, JS_SetupFunction(f.fn, f.length, false), ATTR_METHOD);
    ctor->Add("[[Construct]]", (void*)&F_JSObjectConstructor_Internal, 0);
    JS_SetPrototypeSlot(ctor, proto);
    // With attributes 0, JS_CanPut refuses to reassign the name and JS_DeleteProperty refuses to
    // remove it.
    if (g_pGlobal)
        g_pGlobal->Add("Object", s_JSObject, 0);
}
