// Number objects: the setup of Number.prototype and the Number constructor, Number called as a
// function, and the construct routine that wraps a number (also ToObject's).

#include "js/NumberObjects.h"

#include "core/ObjectBase.h"
#include "js/Exceptions.h"
#include "js/StartUp.h"
#include "js/TypeConversions.h"

#include <bit>
#include <cstdint>

// Null until JS_NumberObjectSetup runs. JS_Number_Constructor puts it into each object it makes,
// so setup has to come before the first construct.
KZObjectBase* JS_Standard_Builtin_Number_Prototype = nullptr;

namespace {

// Class "Number", the given prototype, extensible: the head of every Number object.
void NumberHead(KZObjectBase* obj, KZObjectBase* prototype)
{
    JS_StandardObjectStart(obj);
    obj->Add("[[Class]]", "Number", 0);
    obj->Add("[[Prototype]]", prototype, 0);
    obj->Add("[[Extensible]]", true, 0);
}

} // namespace

void JS_Number_Call(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (argc <= 0 || !args) {
        FREE_RValue(&result);
        RV_SetReal(&result, 0.0);
        return;
    }
    // Only code 1 raises here; an exception already pending from the conversion is left as it is.
    if (F_JS_ToNumber(result, args[0]) == 1)
        JSThrowTypeError("Could not convert to a number");
}

void JS_Number_Constructor(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue value;
    RV_SetReal(&value, 0.0);
    // A conversion that fails leaves the 0 in place; one that succeeds writes a number.
    if (argc > 0 && args)
        F_JS_ToNumber(value, args[0]);
    // Released only after args[0] has been converted, so an argument sharing result's storage is
    // still intact when it is read.
    FREE_RValue(&result);
    KZObjectBase* obj = KZSetInstance(&result);
    NumberHead(obj, JS_Standard_Builtin_Number_Prototype);
    obj->Add("[[PrimitiveValue]]", value.val, 0);
}

void JS_NumberObjectSetup()
{
    RValue made;
    RV_Clear(&made);
    KZObjectBase* prototype = KZSetInstance(&made);
    // The prototype gets the same head as the objects it serves, but its own parent is the
    // standard Object prototype, which therefore has to exist by now.
    NumberHead(prototype, g_KZJSStandardBuiltInObjectPrototype);
    JS_Standard_Builtin_Number_Prototype = prototype;
    static const struct {
        const char* name;
        TRoutine fn;
        int length;
    } methods[] = {
        {"toString", JS_Number_Prototype_toString, 0},
        {"toLocaleString", JS_Number_Prototype_toLocaleString, 0},
        {"valueOf", JS_Number_Prototype_valueOf, 0},
        {"toFixed", JS_Number_Prototype_toFixed, 1},
        {"toExponential", JS_Number_Prototype_toExponential, 1},
        {"toPrecision", JS_Number_Prototype_toPrecision, 1},
    };
    for (const auto& m : methods)
        prototype->Add(m.name, JS_SetupFunction(m.fn, m.length, false), ERV_Configurable | ERV_Writable);
    // With class "Number" and this entry the prototype is itself a Number object: valueOf called
    // on it passes the class check and gives 0.
    prototype->Add("[[PrimitiveValue]]", 0.0, 0);

    KZObjectBase* ctor = JS_SetupFunction(JS_Number_Call, 0, false);
    // One function object carries both behaviours: a plain call runs JS_Number_Call and returns a
    // number, while this entry holds the routine that builds a wrapping object.
    ctor->Add("[[Construct]]", (void*)&JS_Number_Constructor, 0);
    prototype->Add("constructor", ctor, 0);
    static const struct {
        const char* name;
        // Bit patterns fix each double exactly: 0x0000000000000001 is the smallest subnormal,
        // 2^-1074, and 0x7FEFFFFFFFFFFFFF the largest finite value.
        uint64_t bits;
    } constants[] = {
        {"MAX_VALUE", 0x7FEFFFFFFFFFFFFFull},         {"MIN_VALUE", 0x0000000000000001ull},
        {"NaN", 0x7FFFFFFFFFFFFFFFull},               {"NEGATIVE_INFINITY", 0xFFF0000000000000ull},
        {"POSITIVE_INFINITY", 0x7FF0000000000000ull},
    };
    for (const auto& c : constants)
        ctor->Add(c.name, std::bit_cast<double>(c.bits), 0);
    JS_SetPrototypeSlot(ctor, prototype);
    // Without a global object the name stays unbound, but the prototype pointer is already set, so
    // the construct routine still works.
    if (g_pGlobal)
        g_pGlobal->Add("Number", ctor, 0);
}
