// Error objects: the seven native error kinds made at start-up (constructor, prototype and
// the prototype's own toString), the error objects their routines and the throw functions
// make, and Error.prototype.toString.

#include "js/ErrorObjects.h"

#include "core/GameFlags.h"
#include "core/ObjectBase.h"
#include "core/VariableNames.h"
#include "js/Exceptions.h"
#include "js/ObjectModel.h"
#include "js/StartUp.h"
#include "js/TypeConversions.h"

#include <string>

// Start-up fills these seven pointers: JS_ErrorObjectSetup walks a table and has
// JS_CreateNativeErrorSetup build each kind, Error first because the other prototypes lead to its
// own. After that an error object is made either by a script calling a kind's routine or by
// JS_ThrowNativeError, and both go through NativeErrorCall. Script values become text through
// TextOf; where it fails with no exception pending, the callers throw a TypeError themselves. A
// throw only arms the handler and returns here, so the code after it has to leave by itself.
KZObjectBase* JS_Standard_Builtin_Error_Prototype = nullptr;
KZObjectBase* JS_Standard_Builtin_EvalError_Prototype = nullptr;
KZObjectBase* JS_Standard_Builtin_RangeError_Prototype = nullptr;
KZObjectBase* JS_Standard_Builtin_ReferenceError_Prototype = nullptr;
KZObjectBase* JS_Standard_Builtin_SyntaxError_Prototype = nullptr;
KZObjectBase* JS_Standard_Builtin_TypeError_Prototype = nullptr;
KZObjectBase* JS_Standard_Builtin_URIError_Prototype = nullptr;

namespace {

bool IsKind(const RValue& v, uint32_t kind) { return (v.kind & KIND_MASK) == kind; }

// The text of v into text through ToString (unset reads as undefined): 0, or the code of a
// failed conversion (2: an exception is pending).
int TextOf(const RValue& v, std::string& text)
{
    RValue copy, s;
    // The conversion works on a counted copy, so turning unset into undefined does not alter the
    // caller's value.
    COPY_RValue(&copy, &v);
    if (IsKind(copy, KIND_UNSET))
        copy.kind = KIND_UNDEFINED;
    RV_Clear(&s);
    int code = F_JS_ToString(s, &copy);
    if (code == 0)
        text = IsKind(s, KIND_STRING) && RV_Text(&s) ? RV_Text(&s) : "";
    FREE_RValue(&s);
    FREE_RValue(&copy);
    return code;
}

// The property name of o through [[Get]] as text; the conversion's code.
int PropertyText(KZObjectBase* o, const char* name, std::string& text)
{
    RValue v;
    RV_Clear(&v);
    F_JS_Object_Get(o, &v, name);
    // A getter run by the lookup may have thrown; converting v then could run more script while
    // that exception is pending.
    int code = g_fDoExceptionUnwind ? 2 : TextOf(v, text);
    FREE_RValue(&v);
    return code;
}

} // namespace

void NativeErrorCall(const char* kind, KZObjectBase* prototype, RValue& out, CInstance*, CInstance*, int argc, RValue* args)
{
    std::string message;
    if (argc > 0 && args) {
        // A string skips the conversion. JS_ThrowNativeError passes one, so raising the TypeError
        // below cannot lead back into a conversion that fails again.
        if (IsKind(args[0], KIND_STRING)) {
            message = RV_Text(&args[0]) ? RV_Text(&args[0]) : "";
        } else if (!IsKind(args[0], KIND_UNDEFINED) && !IsKind(args[0], KIND_UNSET)) {
            int code = TextOf(args[0], message);
            // Code 1 leaves no exception behind, so one is raised here; with 2 the pending one
            // stays. Either way out is left untouched.
            if (code == 1)
                JSThrowTypeError("NoMessage");
            if (code != 0)
                return;
        }
    }
    FREE_RValue(&out);
    KZObjectBase* e = KZSetInstance(&out);
    JS_StandardObjectStart(e);
    e->Add("[[Prototype]]", prototype, 0);
    // The class is "Error" for every kind; JS_Error_prototype_toString tests it, and only "name"
    // and the prototype tell a TypeError from a RangeError.
    e->Add("[[Class]]", "Error", 0);
    e->Add("[[Extensible]]", true, 0);
    e->Add("message", message.c_str(), 0);
    e->Add("name", kind, 0);
    // The clamp matters because a negative count cast to unsigned would ask for billions of slots.
    // This object belongs to the one error, unlike the shared prototype added above.
    KZObjectBase* bare = KZObjectBase::Alloc((unsigned)(g_nInstanceVariables > 0 ? g_nInstanceVariables : 0), (int)KIND_UNSET, false);
    bare->Add("constructor", e, ERV_Configurable | ERV_Writable);
    bare->Add("[[Prototype]]", g_KZJSStandardBuiltInObjectPrototype, 0);
    JS_SetPrototypeSlot(e, bare);
}

// The kind is used both as text and as part of a global's name: EvalError gives "EvalError" and
// JS_Standard_Builtin_EvalError_Prototype. The global is read at each call, not when the routine
// is registered.
#define ERROR_KIND_ROUTINE(routine, kind)                                                                  \
    void routine(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)               \
    {                                                                                                      \
        NativeErrorCall(#kind, JS_Standard_Builtin_##kind##_Prototype, result, self, other, argc, args); \
    }
ERROR_KIND_ROUTINE(F_JSErrorCall, Error)
ERROR_KIND_ROUTINE(F_JSEvalErrorCall, EvalError)
ERROR_KIND_ROUTINE(F_JSRangeErrorCall, RangeError)
ERROR_KIND_ROUTINE(F_JSReferenceErrorCall, ReferenceError)
ERROR_KIND_ROUTINE(F_JSSyntaxErrorCall, SyntaxError)
ERROR_KIND_ROUTINE(F_JSTypeErrorCall, TypeError)
ERROR_KIND_ROUTINE(F_JSURIErrorCall, URIError)
#undef ERROR_KIND_ROUTINE

void JS_Error_prototype_toString(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    auto* o = reinterpret_cast<KZObjectBase*>(self);
    if (!o || !JS_HasClass(o, "Error")) {
        JSThrowTypeError("NoMessage");
        return;
    }
    std::string name, message;
    // "name" is read first, and a failure there skips "message", so no further getter runs.
    if (PropertyText(o, "name", name) != 0 || PropertyText(o, "message", message) != 0) {
        if (!g_fDoExceptionUnwind)
            JSThrowTypeError("NoMessage");
        return;
    }
    // "TypeError" and "x" give "TypeError: x"; with both empty the result is the empty message.
    std::string text = name.empty() ? message : message.empty() ? name : name + ": " + message;
    FREE_RValue(&result);
    KZCreateString(&result, text.c_str());
}

KZObjectBase* JS_CreateNativeErrorSetup(const char* kind, TRoutine routine, KZObjectBase** prototype, KZObjectBase* parent)
{
    KZObjectBase* proto = JS_NewClassPrototype("Error");
    if (prototype)
        *prototype = proto;
    proto->Add("[[Prototype]]", parent, 0);
    proto->Add("name", kind, 0);
    proto->Add("message", "", 0);
    proto->Add("toString", JS_SetupFunction(JS_Error_prototype_toString, 0, false), 0);
    KZObjectBase* ctor = JS_SetupFunction(routine, 0, false);
    // The same routine serves call and construct; it ignores self, so both make a new object.
    ctor->Add("[[Construct]]", (void*)routine, 0);
    JS_BindConstructor(kind, ctor, proto);
    return ctor;
}

void JS_ErrorObjectSetup()
{
    static const struct {
        const char* kind;
        TRoutine routine;
        KZObjectBase** prototype;
    } kinds[] = {
        {"Error", F_JSErrorCall, &JS_Standard_Builtin_Error_Prototype},
        {"EvalError", F_JSEvalErrorCall, &JS_Standard_Builtin_EvalError_Prototype},
        {"RangeError", F_JSRangeErrorCall, &JS_Standard_Builtin_RangeError_Prototype},
        {"ReferenceError", F_JSReferenceErrorCall, &JS_Standard_Builtin_ReferenceError_Prototype},
        {"SyntaxError", F_JSSyntaxErrorCall, &JS_Standard_Builtin_SyntaxError_Prototype},
        {"TypeError", F_JSTypeErrorCall, &JS_Standard_Builtin_TypeError_Prototype},
        {"URIError", F_JSURIErrorCall, &JS_Standard_Builtin_URIError_Prototype},
    };
    // Error leads to Object.prototype; the six kinds after it lead to Error.prototype.
    for (const auto& k : kinds) {
        // The global is read anew on each turn: it is still null on the first and is set by that
        // turn for the six that follow.
        KZObjectBase* parent = &k == kinds ? g_KZJSStandardBuiltInObjectPrototype : JS_Standard_Builtin_Error_Prototype;
        JS_CreateNativeErrorSetup(k.kind, k.routine, k.prototype, parent);
    }
}

void JS_ThrowNativeError(const char* kind, KZObjectBase* prototype, const char* message)
{
    RValue text, error, ignored;
    RV_Clear(&text);
    RV_Clear(&error);
    RV_Clear(&ignored);
    // A null prototype means the kind is not set up yet. "TypeError" with "NoMessage" is then
    // thrown as the string "TypeError: NoMessage".
    if (!g_fJSGarbageCollection || !prototype) {
        std::string shown = std::string(kind) + ": " + (message ? message : "");
        KZCreateString(&text, shown.c_str());
        F_JSThrow(ignored, nullptr, nullptr, 1, &text);
    } else {
        KZCreateString(&text, message ? message : "");
        NativeErrorCall(kind, prototype, error, nullptr, nullptr, 1, &text);
        F_JSThrow(ignored, nullptr, nullptr, 1, &error);
    }
    // F_JSThrow has put its own counted copy in g_exceptionVar, so the locals can be released.
    FREE_RValue(&ignored);
    FREE_RValue(&error);
    FREE_RValue(&text);
}
