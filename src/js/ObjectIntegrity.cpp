// The Object constructor's functions of extensibility and integrity: seal, freeze,
// preventExtensions, isSealed, isFrozen and isExtensible. They work on the object's own
// "[[Extensible]]" entry; seal, freeze and preventExtensions make one when it is missing.

#include "js/ObjectFunctions.h"

#include "core/Errors.h"
#include "core/ObjectBase.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/ObjectModel.h"
#include "js/OwnPropertyNames.h"
#include "js/PropertyDescriptors.h"

namespace {

// Writes 0 into obj's own "[[Extensible]]", keeping its attributes; an object without one gets
// one (a number, attributes 0) even when a prototype says it is not extensible.
void MakeNonExtensible(KZObjectBase* obj)
{
    RValue* own = obj->FindOrAllocValue("[[Extensible]]");
    if (!own)
        return;
    int32_t flags = own->flags;
    uint32_t kind = own->kind & KIND_MASK;
    if (kind == KIND_NUMBER || kind == KIND_BOOL) {
        own->val = 0.0;
        return;
    }
    FREE_RValue(own);
    RV_SetReal(own, 0.0);
    own->flags = flags;
}

// seal (clear configurable) or freeze (clear configurable and writable) of argument 0.
void Restrict(RValue& result, int argc, RValue* args, int32_t cleared)
{
    KZObjectBase* obj = JS_ObjectArgument(argc, args, 0);
    if (!obj)
        return;
    bool refused = false;
    JS_ForEachOwnName(obj, 0, [&](RValue* name) {
        RValue desc;
        RV_Clear(&desc);
        JS_GetOwnPropertyStored(obj, RV_Text(name), &desc);
        if ((desc.kind & KIND_MASK) != KIND_UNSET) {
            desc.flags &= ~cleared;
            // Always the default definition, whatever hook the object has.
            refused = JS_DefineOwnProperty_Internal(obj, RV_Text(name), &desc, true) == 2;
        }
        FREE_RValue(&desc);
        return !refused;
    });
    if (refused) {
        JSThrowTypeError("NoMessage");
        return;
    }
    MakeNonExtensible(obj);
    JS_SetObjectResult(result, obj);
}

// isSealed (frozen false) or isFrozen of argument 0: only enumerable properties are looked at.
void TestIntegrity(RValue& result, int argc, RValue* args, bool frozen)
{
    KZObjectBase* obj = JS_ObjectArgument(argc, args, 0);
    if (!obj)
        return;
    bool holds = true;
    JS_ForEachOwnName(obj, ERV_Enumerable, [&](RValue* name) {
        RValue prop;
        RV_Clear(&prop);
        JS_GetOwnPropertyStored(obj, RV_Text(name), &prop);
        if ((prop.kind & KIND_MASK) != KIND_UNSET) {
            // Undefined values and accessor properties have no writable attribute to test.
            bool testWritable = frozen && (prop.kind & KIND_MASK) != KIND_UNDEFINED && !JS_IsAccessorPair(&prop);
            if ((testWritable && (prop.flags & ERV_Writable)) || (prop.flags & ERV_Configurable))
                holds = false;
        }
        FREE_RValue(&prop);
        return holds;
    });
    holds = holds && !obj->IsExtensible();
    FREE_RValue(&result);
    RV_SetBool(&result, holds);
}

} // namespace

void F_JS_Object_seal(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Restrict(result, argc, args, ERV_Configurable);
}

void F_JS_Object_freeze(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Restrict(result, argc, args, ERV_Configurable | ERV_Writable);
}

void F_JS_Object_preventExtensions(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ObjectArgument(argc, args, 0);
    if (!obj)
        return;
    MakeNonExtensible(obj);
    JS_SetObjectResult(result, obj);
}

void F_JS_Object_isSealed(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    TestIntegrity(result, argc, args, false);
}

void F_JS_Object_isFrozen(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    TestIntegrity(result, argc, args, true);
}

void F_JS_Object_isExtensible(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ObjectArgument(argc, args, 0);
    if (!obj)
        return;
    const RValue* own = JS_OwnEntry(obj, "[[Extensible]]");
    if (!own) {
        KZError("Object is missing [[Extensible]] this should not happen");
        return;
    }
    bool extensible = (own->kind & KIND_MASK) == KIND_NUMBER || (own->kind & KIND_MASK) == KIND_BOOL ? own->val != 0.0 : own->v64 != 0;
    FREE_RValue(&result);
    RV_SetBool(&result, extensible);
}
