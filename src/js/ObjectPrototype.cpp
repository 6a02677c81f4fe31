// The methods of Object.prototype. Own properties are read as definitions see them, so that
// asking whether an accessor property exists or is enumerable does not run its getter.

#include "js/ObjectPrototype.h"

#include "core/ObjectBase.h"
#include "js/Calls.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/ObjectModel.h"
#include "js/PropertyDescriptors.h"
#include "js/TypeConversions.h"

#include <string>

namespace {

// The own property named ToString of argument 0 into prop (unset when absent or when the name
// does not convert); false when an exception is pending.
bool OwnPropertyOfArgument(KZObjectBase* obj, int argc, RValue* args, RValue* prop)
{
    RValue key = JS_Arg(argc, args, 0), name;
    RV_Clear(&name);
    FREE_RValue(prop);
    prop->kind = KIND_UNSET;
    int r = F_JS_ToString(name, &key);
    if (r == 0 && obj)
        JS_GetOwnPropertyStored(obj, RV_Text(&name), prop);
    FREE_RValue(&name);
    return r != 2;
}

} // namespace

void F_JS_Object_prototype_toString(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    const RValue* cls = JS_OwnEntry(JS_This(self), "[[Class]]");
    const char* text = cls ? RV_Text(cls) : nullptr;
    std::string s = std::string("[object ") + (text ? text : "Object") + "]";
    KZCreateString(&result, s.c_str());
}

void F_JS_Object_prototype_toLocaleString(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    KZObjectBase* obj = JS_This(self);
    RValue fn;
    RV_Clear(&fn);
    if (obj)
        JS_GetProperty(obj, &fn, "toString");
    else
        fn.kind = KIND_UNSET;
    // A "toString" getter that raised: its exception goes on, not a TypeError.
    if (g_fDoExceptionUnwind) {
        FREE_RValue(&fn);
        return;
    }
    if (!JS_IsCallable(fn)) {
        FREE_RValue(&fn);
        JSThrowTypeError("NoMessage");
        return;
    }
    RValue out;
    RV_Clear(&out);
    Call_KZObjectBase(obj, &out, fn.pObj, 0, nullptr);
    FREE_RValue(&fn);
    FREE_RValue(&result);
    result = out;
}

void F_JS_Object_prototype_valueOf(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    if (KZObjectBase* obj = JS_This(self))
        JS_SetObjectResult(result, obj);
}

void F_JS_Object_prototype_hasOwnProperty(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    RValue prop;
    RV_Clear(&prop);
    if (!OwnPropertyOfArgument(JS_This(self), argc, args, &prop))
        return;
    bool found = (prop.kind & KIND_MASK) != KIND_UNSET;
    FREE_RValue(&prop);
    FREE_RValue(&result);
    RV_SetBool(&result, found);
}

void F_JS_Object_prototype_isPrototypeOf(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    RValue v = JS_Arg(argc, args, 0);
    FREE_RValue(&result);
    if (v.kind != KIND_OBJECT) {
        RV_SetReal(&result, 0.0);
        return;
    }
    KZObjectBase* target = JS_This(self);
    bool found = false;
    // A chain is never longer than the registered objects: a cycle ends the walk.
    int steps = g_slotObjects.m_capacity + 1;
    for (KZObjectBase* o = JS_PrototypeOf(v.pObj); o && !found && steps-- > 0; o = JS_PrototypeOf(o))
        found = o == target;
    RV_SetBool(&result, found);
}

void F_JS_Object_prototype_propertyIsEnumerable(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    RValue prop;
    RV_Clear(&prop);
    if (!OwnPropertyOfArgument(JS_This(self), argc, args, &prop))
        return;
    uint32_t kind = prop.kind & KIND_MASK;
    bool enumerable = kind != KIND_UNSET && prop.kind != KIND_UNDEFINED && (prop.flags & ERV_Enumerable);
    FREE_RValue(&prop);
    FREE_RValue(&result);
    RV_SetReal(&result, enumerable ? 1.0 : 0.0);
}
