// RegExp without a pattern engine: objects that carry their pattern text, printable but never
// matched.

#include "js/RegExpObject.h"

#include "core/ObjectBase.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/ObjectModel.h"
#include "js/StartUp.h"

#include <string>

// Makes RegExp objects as standard objects relabelled with their own prototype, class and "source"
// string, and reads that string back to print them. JS_RegExpObjectSetup stores the prototype in
// this global, which the construct routine copies into each object it makes, so setup has to run
// first. Setup in turn needs Function.prototype and Object.prototype, since the shape helpers copy
// both pointers at the time they are called.
KZObjectBase* JS_Standard_Builtin_RegExp_Prototype = nullptr;

void F_JSRegExpConstruct(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue source;
    RV_Clear(&source);
    // Only undefined takes the empty text here; a conversion that fails returns before an object
    // is made and leaves result untouched.
    if ((JS_Arg(argc, args, 0).kind & KIND_MASK) == KIND_UNDEFINED)
        KZCreateString(&source, "");
    else if (!JS_ArgToString(source, argc, args, 0, "NoMessage"))
        return;
    RValue made;
    RV_Clear(&made);
    JS_StandardBuiltInObjectConstructor(made, nullptr, nullptr, 0, nullptr);
    KZObjectBase* obj = made.pObj;
    obj->Add("[[Prototype]]", JS_Standard_Builtin_RegExp_Prototype, 0);
    obj->Add("[[Class]]", "RegExp", 0);
    obj->Add("source", source, 0);
    FREE_RValue(&source);
    FREE_RValue(&result);
    result = made;
}

void JS_RegExp_prototype_toString(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    KZObjectBase* obj = JS_This(self);
    if (!obj || !JS_HasClass(obj, "RegExp")) {
        JSThrowTypeError("NoMessage");
        return;
    }
    RValue source;
    RV_Clear(&source);
    JS_GetProperty(obj, &source, "source");
    const char* text = RV_Text(&source);
    // The text belongs to source, so it is copied before source is freed: "ab+c" prints as
    // "/ab+c/", an empty or null text as "//".
    std::string s = std::string("/") + (text ? text : "") + "/";
    FREE_RValue(&source);
    KZCreateString(&result, s.c_str());
}

void JS_RegExp_prototype_exec(RValue&, CInstance*, CInstance*, int, RValue*) { JSThrowReferenceError("unimplemented function"); }

void JS_RegExp_prototype_test(RValue&, CInstance*, CInstance*, int, RValue*) { JSThrowReferenceError("unimplemented function"); }

void JS_RegExpObjectSetup()
{
    KZObjectBase* proto = JS_NewClassPrototype("RegExp");
    JS_Standard_Builtin_RegExp_Prototype = proto;
    static const struct {
        const char* name;
        TRoutine fn;
    } methods[] = {
        {"toString", JS_RegExp_prototype_toString},
        {"exec", JS_RegExp_prototype_exec},
        {"test", JS_RegExp_prototype_test},
    };
    for (const auto& m : methods)
        proto->Add(m.name, JS_SetupFunction(m.fn, 0, false), ERV_Configurable | ERV_Writable);
    KZObjectBase* ctor = JS_SetupFunction(F_JSRegExpConstruct, 0, false);
    // JS_SetupFunction was given false and entered no construct routine; this entry makes
    // construction run the same code as a plain call.
    ctor->Add("[[Construct]]", (void*)&F_JSRegExpConstruct, 0);
    JS_BindConstructor("RegExp", ctor, proto);
}
