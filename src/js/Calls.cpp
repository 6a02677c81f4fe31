// Calls of function objects (scripts through the interpreter with fresh locals and an
// arguments object, natives directly), arguments objects, construction with new, and the
// typeof, instanceof, delete and ToObject operators of compiled code.

#include "js/Calls.h"

#include "core/Code.h"
#include "core/Errors.h"
#include "core/Functions.h"
#include "core/ObjectBase.h"
#include "core/ArgReaders.h"
#include "core/Script.h"
#include "core/VariableNames.h"
#include "js/ArrayObjects.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/ObjectModel.h"
#include "js/PropertyDescriptors.h"
#include "js/StartUp.h"
#include "js/TypeConversions.h"
#include "vm/Profiler.h"
#include "vm/VM.h"
#include "vm/VMBuffer.h"

#include <cstdlib>

namespace {

// An object kind with a null pointer does not count, so callers may dereference pObj after this
// test.
bool IsObject(const RValue* v) { return (v->kind & KIND_MASK) == KIND_OBJECT && v->pObj; }

} // namespace

KZObjectBase* g_pJSCallee = nullptr;

void JS_CallNative(TRoutine fn, KZObjectBase* callee, RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
{
    // The outer callee is kept on the C++ stack, so when a native calls another function object,
    // its own callee is back in place once the inner call returns.
    KZObjectBase* outer = g_pJSCallee;
    g_pJSCallee = callee;
    fn(result, self, other, argc, args);
    g_pJSCallee = outer;
}

// "[[Call_Script]]" wins over "[[Call_Cpp]]". With neither usable, nothing runs and result stays
// as it was. The return value is 0 or 2 here; the code 1 comes from Call_RValue.
int Call_KZObjectBase(KZObjectBase* self, RValue* result, KZObjectBase* fn, int argc, RValue* args)
{
    RValue none[1];
    RV_Clear(&none[0]);
    // The callee gets a non-null args pointer even without arguments: one cleared cell stands in
    // and argc becomes 0, also when argc is negative.
    if (argc <= 0 || !args) {
        argc = 0;
        args = none;
    }
    RValue* script = JS_OwnEntry(fn, "[[Call_Script]]");
    if (void* s = JS_HookFunction(script)) {
        CCode* code = static_cast<CScript*>(s)->GetCode();
        if (code && code->m_pVM) {
            // The larger of the two counts wins, so the block covers both: with g_nLocalVariables
            // 10 and m_numLocalVarsUsed 14 it has 14 slots.
            int slots = g_nLocalVariables > code->m_pVM->m_numLocalVarsUsed ? g_nLocalVariables : code->m_pVM->m_numLocalVarsUsed;
            KZObjectBase* locals = KZAllocLocalStackNew(slots);
            // Links the fresh locals to those captured when F_JSScriptRef made the function. A
            // function made outside a running frame holds no scope object, and its locals stay
            // unlinked.
            RValue* scope = JS_OwnEntry(fn, "[[Scope]]");
            if (locals && scope && IsObject(scope))
                locals->m_pScopeNext = scope->pObj;
            RValue arguments;
            RV_Clear(&arguments);
            CreateArgumentsObject(arguments, fn, argc, args, false);
            if (g_bProfile)
                g_Profiler.Push(1, code->m_CodeIndex);
            VM::Exec(code, self, self, result, locals, argc, args, 0, IsObject(&arguments) ? arguments.pObj : nullptr);
            if (g_bProfile)
                g_Profiler.Pop();
        }
    } else if (void* native = JS_HookFunction(JS_OwnEntry(fn, "[[Call_Cpp]]"))) {
        JS_CallNative((TRoutine)native, fn, *result, reinterpret_cast<CInstance*>(self), reinterpret_cast<CInstance*>(self),
                      argc, args);
    }
    // A throw is signalled by the global unwind flag, not by the callee's return, so it is turned
    // into code 2 here for both kinds of function.
    return g_fDoExceptionUnwind ? 2 : 0;
}

int Call_RValue(KZObjectBase* self, RValue* result, RValue* fn, int argc, RValue* args)
{
    if (!fn || (fn->kind & KIND_MASK) != KIND_OBJECT)
        return 1;
    // An object kind with a null pointer counts as done, not as uncallable: nothing runs and
    // result is untouched.
    if (!fn->pObj)
        return 0;
    return Call_KZObjectBase(self, result, fn->pObj, argc, args);
}

// "length" holds the count actually passed, while the element store covers the declared parameters
// too. For a function of length 3 called with one argument, "length" is 1 and the store has 3
// slots: slot 0 holds the argument, and slots 1 and 2 read as undefined through the store's
// default kind.
void CreateArgumentsObject(RValue& out, KZObjectBase* fn, int argc, RValue* args, bool withoutCallee)
{
    if (argc < 0 || !args)
        argc = 0;
    FREE_RValue(&out);
    KZObjectBase* obj = KZSetInstance(&out);
    JS_StandardObjectStart(obj);
    obj->Add("[[Extensible]]", true, 0);
    obj->Add("[[GetOwnProperty]]", (void*)&JS_Argument_Get, 0);
    obj->Add("[[Class]]", "Arguments", 0);
    obj->Add("length", argc, ERV_Configurable | ERV_Writable);
    RValue len;
    RV_Clear(&len);
    if (fn)
        JS_GetProperty(fn, &len, "length");
    // Without fn, or when its "length" is not a number, no parameters count as declared and argc
    // alone sizes the store.
    int declared = (len.kind & KIND_MASK) == KIND_NUMBER ? KZDoubleToInt32(len.val) : 0;
    FREE_RValue(&len);
    int n = argc >= declared ? argc : declared;
    KZObjectBase* store = KZObjectBase::Alloc((unsigned)n, (int)KIND_UNDEFINED, false);
    RValue* slot1 = JS_SlotCell(obj, 1);
    FREE_RValue(slot1);
    slot1->pObj = store;
    slot1->kind = KIND_OBJECT;
    for (int i = argc - 1; i >= 0; --i) {
        RValue* cell = JS_SlotCell(store, i);
        FREE_RValue(cell);
        COPY_RValue(cell, &args[i]);
        // Set after the copy, so the element gets these property flags whatever the argument cell
        // carried. Elements are enumerable, unlike "length" and "callee".
        cell->flags = ERV_Enumerable | ERV_Configurable | ERV_Writable;
    }
    if (!withoutCallee && fn) {
        RValue callee;
        callee.pObj = fn;
        callee.flags = ERV_Configurable | ERV_Writable;
        callee.kind = KIND_OBJECT;
        JS_DefineThroughHook(obj, "callee", &callee, false);
    }
}

// Names that are no index, and indexes past the store, are looked up as ordinary own properties.
// With 3 slots, "2" reads the store and "3" goes to JS_DefaultGetOwnProperty.
void JS_Argument_Get(KZObjectBase* obj, RValue* out, const char* name)
{
    long long i = JS_IndexFromName(name);
    KZObjectBase* store = i >= 0 ? JS_ElementStore(obj) : nullptr;
    if (store && i < store->m_numSlots) {
        FREE_RValue(out);
        if (const RValue* cell = JS_PeekSlot(store, (int)i))
            COPY_RValue(out, cell);
        else
            out->kind = (uint32_t)store->m_defaultKind;
        return;
    }
    JS_DefaultGetOwnProperty(obj, out, name);
}

// Uses the same index test as JS_Argument_Get, so an element is written where it will be read. The
// store does not grow here: an index beyond it becomes an ordinary property.
void JS_Argument_Put(KZObjectBase* obj, RValue* value, const char* name)
{
    long long i = JS_IndexFromName(name);
    KZObjectBase* store = i >= 0 ? JS_ElementStore(obj) : nullptr;
    if (store && i < store->m_numSlots) {
        if (RValue* cell = JS_SlotCell(store, (int)i))
            ASSIGN_RValue(cell, value);
        return;
    }
    JS_DefineThroughHook(obj, name, value, false);
}

// v is tested first, so a value that is no object gives 0 even when fn has no prototype object.
// The walk starts at v's own "[[Prototype]]"; v itself is never compared with proto.
int HasInstance(KZObjectBase* fn, RValue* v)
{
    if (!v || !IsObject(v))
        return 0;
    const RValue* slot0 = JS_PeekSlot(fn, 0);
    if (!slot0 || !IsObject(slot0))
        return 2;
    KZObjectBase* proto = slot0->pObj;
    // Bounds the walk, so that a cyclic prototype chain ends with 0 instead of looping forever.
    int steps = g_slotObjects.m_capacity + 1;
    for (KZObjectBase* o = v->pObj; o && steps-- > 0;) {
        RValue* entry = JS_OwnEntry(o, "[[Prototype]]");
        if (!entry || !IsObject(entry))
            return 0;
        if (entry->pObj == proto)
            return 1;
        o = entry->pObj;
    }
    return 0;
}

void F_JSObjectConstructor(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    auto* fn = reinterpret_cast<KZObjectBase*>(self);
    RValue made;
    RV_Clear(&made);
    KZObjectBase* obj = KZSetInstance(&made);
    JS_StandardObjectStart(obj);
    // The prototype is read at construction time, so putting another object in the function's slot
    // 0 affects only objects made later.
    const RValue* slot0 = JS_PeekSlot(fn, 0);
    if (slot0 && IsObject(slot0))
        obj->Add("[[Prototype]]", slot0->pObj, 0);
    else
        obj->AddNull("[[Prototype]]", 0);
    if (fn && JS_OwnEntry(fn, "[[Call_Script]]")) {
        // What the script returns is dropped: the new object is the result.
        RValue dropped;
        RV_Clear(&dropped);
        Call_KZObjectBase(obj, &dropped, fn, argc, args);
        FREE_RValue(&dropped);
    }
    // result is released only after the script has run. The new object then passes from made to
    // result by assignment, so made must not be freed as well.
    FREE_RValue(&result);
    result = made;
}

// Each run makes a new function object with its own scope and prototype object, even for the same
// script. An id of 100007 selects script 7. When there is no script or no code block, result is
// left untouched.
void F_JSScriptRef(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (argc < 1 || !args)
        return;
    CScript* script = Script_Data(KZGetInt32(args, 0) - VARIABLE_ID_USER);
    // A natively compiled project's scripts have no code block: no function objects there.
    CCode* code = script ? script->GetCode() : nullptr;
    if (!code)
        return;
    RValue made;
    RV_Clear(&made);
    KZObjectBase* fn = KZSetInstance(&made);
    JS_StandardObjectStart(fn);
    fn->Add("[[Prototype]]", JS_Standard_Builtin_Function_Prototype, 0);
    fn->Add("[[Class]]", "Function", 0);
    fn->Add("[[Extensible]]", true, 0);
    // A null entry: Call_KZObjectBase finds the script entry first and does not get as far as this
    // one.
    fn->Add("[[Call_Cpp]]", (void*)nullptr, 0);
    fn->Add("[[HasInstance]]", (void*)&HasInstance, 0);
    KZObjectBase* scope = nullptr;
    if (g_pCurrentExec && g_pCurrentExec->pLocals) {
        scope = g_pCurrentExec->pLocals;
        // The frame must not free the locals the function keeps; the collector takes them.
        ++g_pCurrentExec->localsHold;
    }
    fn->Add("[[Scope]]", scope, 0);
    fn->Add("[[FormalParameters]]", (void*)nullptr, 0);
    fn->Add("[[Code]]", (void*)code, 0);
    fn->Add("[[Call_Script]]", (void*)script, 0);
    // CreateArgumentsObject reads this back as the declared parameter count when it sizes the
    // element store.
    fn->Add("length", code->m_args, 0);
    fn->Add("[[Construct]]", (void*)&F_JSObjectConstructor, 0);
    // Function and prototype refer to each other: "constructor" leads back to fn, and slot 0 of fn
    // leads here. That slot is what F_JSObjectConstructor gives to new objects and what
    // HasInstance searches for.
    KZObjectBase* proto = KZObjectBase::Alloc((unsigned)(g_nInstanceVariables > 0 ? g_nInstanceVariables : 0), (int)KIND_UNSET, false);
    proto->Add("constructor", fn, ERV_Configurable | ERV_Writable);
    proto->Add("[[Prototype]]", g_KZJSStandardBuiltInObjectPrototype, 0);
    JS_SetPrototypeSlot(fn, proto);
    FREE_RValue(&result);
    result = made;
}

void F_JSNew(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
{
    RValue* c = JS_ArgCell(argc, args, 0);
    if (argc < 1 || !IsObject(c)) {
        // An unset value means the name was never given one, hence a ReferenceError; a missing
        // argument or any other value that is no object is a TypeError.
        if (argc >= 1 && (c->kind & KIND_MASK) == KIND_UNSET)
            JSThrowReferenceError("Trying to find a constructor which does not exist");
        else
            JSThrowTypeError("Trying to construct something which isn't an object");
        return;
    }
    auto construct = (TRoutine)JS_HookFunction(JS_OwnEntry(c->pObj, "[[Construct]]"));
    if (!construct) {
        JSThrowTypeError("Trying to construct something that isn't a function");
        return;
    }
    (void)self;
    // The construct routine receives the constructor as self, not a new instance, and must create
    // the object itself. The constructor is cut from the arguments: new F(1, 2) arrives with argc
    // 3 and goes on with argc 2. g_pJSCallee is not set for this call.
    construct(result, reinterpret_cast<CInstance*>(c->pObj), other, argc - 1, args + 1);
}

void F_JSTypeof(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue* v = JS_ArgCell(argc, args, 0);
    const char* text;
    switch (v->kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
        text = "number";
        break;
    case KIND_STRING:
        text = "string";
        break;
    // Without an unset check, typeof of a name that has no value gives "undefined", where new and
    // instanceof raise a ReferenceError.
    case KIND_UNDEFINED:
    case KIND_UNSET:
        text = "undefined";
        break;
    case KIND_OBJECT:
        // The presence of a call entry decides, not its content, and only the object's own list
        // counts. An object kind with a null pointer is "object", as null is.
        text = v->pObj && (JS_OwnEntry(v->pObj, "[[Call_Script]]") || JS_OwnEntry(v->pObj, "[[Call_Cpp]]")) ? "function" : "object";
        break;
    case KIND_NULL:
        text = "object";
        break;
    case KIND_BOOL:
        text = "boolean";
        break;
    default:
        text = "[[unknown]]";
        break;
    }
    KZCreateString(&result, text);
}

void F_JSInstanceOf(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // The operands come in reverse: the function on the right is argument 0, the tested value on
    // the left is argument 1.
    RValue* fn = JS_ArgCell(argc, args, 0);
    RValue* value = JS_ArgCell(argc, args, 1);
    if ((value->kind & KIND_MASK) == KIND_UNSET) {
        JSThrowReferenceError("lhs of instanceof does not exist");
        return;
    }
    if ((fn->kind & KIND_MASK) == KIND_UNSET) {
        JSThrowReferenceError("rhs of instanceof does not exist");
        return;
    }
    FREE_RValue(&result);
    // From here on result is a valid false, so the later early returns and throws need not set it.
    RV_SetBool(&result, false);
    if ((fn->kind & KIND_MASK) != KIND_OBJECT) {
        JSThrowTypeError("Trying to look for instances of something which isn't an object");
        return;
    }
    if (!fn->pObj)
        return;
    RValue hook;
    RV_Clear(&hook);
    JS_GetProperty(fn->pObj, &hook, "[[HasInstance]]");
    // Kind and pointer are taken out before hook is freed, since the cell's content cannot be
    // relied on afterwards.
    bool isPointer = (hook.kind & KIND_MASK) == KIND_PTR;
    auto has = (int (*)(KZObjectBase*, RValue*))hook.ptr;
    FREE_RValue(&hook);
    if (!isPointer) {
        JSThrowTypeError("Trying to find instances of something which isn't a function (2)");
        return;
    }
    if (!has) {
        JSThrowTypeError("Trying to find instances of something which isn't a function (1)");
        return;
    }
    int r = has(fn->pObj, value);
    if (r == 2)
        JSThrowTypeError("Left-hand side of instanceof is not an object");
    else if (r == 1)
        RV_SetBool(&result, true);
}

void F_JSDelete(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // Works on the caller's cell in place. result is released too and carries no success value.
    if (argc >= 1 && args)
        FREE_RValue(&args[0]);
    FREE_RValue(&result);
}

int F_JSToObject(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue* v = JS_ArgCell(argc, args, 0);
    switch (v->kind) {
    case KIND_OBJECT:
        FREE_RValue(&result);
        COPY_RValue(&result, v);
        return 0;
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_BOOL:
    case KIND_STRING:
        // A Number, String or Boolean object wrapping the value.
        return F_JS_ToObject(result, v);
    // Undefined and null fail quietly, leaving the reaction to the caller. Kinds without a case,
    // such as KIND_INT64 and KIND_UNSET, return the same 1 but also report an error.
    case KIND_UNDEFINED:
    case KIND_NULL:
        return 1;
    default:
        KZError("Calling ToObject on an unhandled type %d", (int)v->kind);
        return 1;
    }
}
