// Boolean objects: the constructor, its construct routine (also ToObject's for bools) and the
// two methods of Boolean.prototype, which accept only objects of class "Boolean".

#include "js/BooleanObjects.h"

#include "core/ObjectBase.h"
#include "core/VariableNames.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/ObjectModel.h"
#include "js/StartUp.h"
#include "js/TypeConversions.h"

KZObjectBase* JS_Standard_Builtin_Boolean_Prototype = nullptr;

namespace {

// The truth value of the first argument; false without one.
bool TruthOfArgument(int argc, RValue* args)
{
    if (argc < 1 || !args)
        return false;
    return JS_ToBoolean(args[0]);
}

// The own "[[PrimitiveValue]]" of a Boolean object; null when the object is no Boolean object
// (after raising TypeError with message) or has none.
const RValue* BooleanPrimitive(CInstance* self, const char* message, bool* isBoolean)
{
    KZObjectBase* obj = JS_This(self);
    *isBoolean = obj && JS_HasClass(obj, "Boolean");
    if (!*isBoolean) {
        JSThrowTypeError(message);
        return nullptr;
    }
    return JS_OwnEntry(obj, "[[PrimitiveValue]]");
}

} // namespace

void F_JSBooleanCall(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    bool truth = TruthOfArgument(argc, args);
    FREE_RValue(&result);
    RV_SetBool(&result, truth);
}

void F_JSBooleanConstruct(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    bool truth = TruthOfArgument(argc, args);
    JS_StandardBuiltInObjectConstructor(result, nullptr, nullptr, 0, nullptr);
    KZObjectBase* obj = result.pObj;
    obj->Add("[[Prototype]]", JS_Standard_Builtin_Boolean_Prototype, 0);
    obj->Add("[[Class]]", "Boolean", 0);
    obj->Add("[[Extensible]]", true, 0);
    obj->Add("[[PrimitiveValue]]", truth, 0);
    // Each Boolean object carries a prototype object of its own in slot 0, as functions do.
    KZObjectBase* proto = KZObjectBase::Alloc((unsigned)(g_nInstanceVariables > 0 ? g_nInstanceVariables : 0), (int)KIND_UNSET, false);
    proto->Add("constructor", obj, ERV_Configurable | ERV_Writable);
    proto->Add("[[Prototype]]", g_KZJSStandardBuiltInObjectPrototype, 0);
    JS_SetPrototypeSlot(obj, proto);
}

void JS_Boolean_prototype_toString(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    bool isBoolean;
    const RValue* primitive = BooleanPrimitive(self, "Boolean.toString : object is not a Boolean", &isBoolean);
    if (!isBoolean)
        return;
    const char* text = "unknown-bool";
    if (primitive)
        text = (primitive->kind & KIND_MASK) == KIND_NUMBER && primitive->val != 0.0 && primitive->val == primitive->val
                   ? "true"
                   : "false";
    KZCreateString(&result, text);
}

void JS_Boolean_prototype_valueOf(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    bool isBoolean;
    const RValue* primitive = BooleanPrimitive(self, "Boolean.valueOf : object is not a Boolean", &isBoolean);
    if (!primitive)
        return;
    bool truth = primitive->v64 != 0;
    FREE_RValue(&result);
    RV_SetBool(&result, truth);
}

void JS_BooleanObjectSetup()
{
    KZObjectBase* proto = JS_NewClassPrototype("Boolean");
    JS_Standard_Builtin_Boolean_Prototype = proto;
    proto->Add("[[PrimitiveValue]]", false, 0);
    // Unlike most prototypes' methods, these two can be neither replaced nor deleted.
    proto->Add("toString", JS_SetupFunction(JS_Boolean_prototype_toString, 0, false), 0);
    proto->Add("valueOf", JS_SetupFunction(JS_Boolean_prototype_valueOf, 0, false), 0);
    KZObjectBase* ctor = JS_SetupFunction(F_JSBooleanCall, 0, false);
    ctor->Add("[[Construct]]", (void*)&F_JSBooleanConstruct, 0);
    JS_BindConstructor("Boolean", ctor, proto);
}
