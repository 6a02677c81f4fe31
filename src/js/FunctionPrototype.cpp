// The natives of Function.prototype (toString, apply, call, bind, and Function.prototype
// called itself) and of the Function constructor. apply, call and bound functions hand the
// actual call to Call_KZObjectBase, which runs a script through the interpreter or a native
// directly.

#include "js/FunctionPrototype.h"

#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/Variables.h"
#include "js/Calls.h"
#include "js/Exceptions.h"
#include "js/ObjectModel.h"
#include "js/StartUp.h"
#include "js/TypeConversions.h"

#include <cmath>
#include <cstdio>

namespace {

// The most arguments apply passes.
constexpr int APPLY_MAX_ARGUMENTS = 65536;

// The built-in signature hands over the this object as a CInstance*; for apply, call and bind it
// is the function they were invoked on.
KZObjectBase* Self(CInstance* self) { return reinterpret_cast<KZObjectBase*>(self); }

// The this object of a call made for thisArg (null when it was not passed).
KZObjectBase* ThisFor(const RValue* thisArg)
{
    if (!thisArg)
        return g_pScopeHead;
    if (RV_Kind(thisArg) == KIND_OBJECT)
        return thisArg->pObj ? thisArg->pObj : g_pScopeHead;
    if (!F_JS_IsPrimitive(*thisArg))
        return g_pScopeHead;
    // A primitive is wrapped through ToObject; if that fails or yields no object, the call falls
    // back to g_pScopeHead like one without thisArg.
    RValue value, made;
    COPY_RValue(&value, thisArg);
    RV_Clear(&made);
    int r = F_JS_ToObject(made, &value);
    FREE_RValue(&value);
    KZObjectBase* obj = r == 0 && RV_Kind(&made) == KIND_OBJECT ? made.pObj : nullptr;
    FREE_RValue(&made);
    return obj ? obj : g_pScopeHead;
}

// An argument array of its own: counted copies, released with it.
class CArgumentArray {
public:
    explicit CArgumentArray(int count)
        : m_count(count > 0 ? count : 0),
          m_pValues(m_count ? (RValue*)MemoryManager::Alloc(sizeof(RValue) * (size_t)m_count, __FILE__, __LINE__, true) : nullptr)
    {
        // After a failed allocation the array counts as empty, so loops bounded by Count() never
        // touch the null pointer.
        if (!m_pValues)
            m_count = 0;
        // Every value is cleared at once because the destructor releases them all, even when apply
        // leaves halfway through filling them.
        for (int i = 0; i < m_count; ++i)
            RV_Clear(&m_pValues[i]);
    }
    ~CArgumentArray()
    {
        for (int i = 0; i < m_count; ++i)
            FREE_RValue(&m_pValues[i]);
        MemoryManager::Free(m_pValues);
    }
    // A copy would release the same values and block twice.
    CArgumentArray(const CArgumentArray&) = delete;
    CArgumentArray& operator=(const CArgumentArray&) = delete;

    int Count() const { return m_count; }
    RValue* Values() { return m_pValues; }

private:
    // Must stay declared before m_pValues: members are initialised in declaration order, and the
    // allocation size is computed from m_count.
    int m_count;
    RValue* m_pValues;
};

// The count apply takes from an argArray's "length": truncated, 0 for NaN, a value not above
// 0 or one that is no number; -1 when it is above the limit.
long long ApplyCount(const RValue& length)
{
    double d;
    switch (length.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        d = length.val;
        break;
    case KIND_INT32:
        d = length.v32;
        break;
    case KIND_INT64:
        d = (double)length.v64;
        break;
    default:
        return 0;
    }
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(d > 0.0))
        return 0;
    // The limit is tested before truncation, which also keeps infinity out of the cast: 2.9 gives
    // 2, 65536 passes, 65536.5 gives -1.
    return d > APPLY_MAX_ARGUMENTS ? -1 : (long long)std::trunc(d);
}

// Reads the bound function object that runs now; null when the running native is not that
// of a bound function.
KZObjectBase* RunningBoundFunction()
{
    // A native gets no pointer to its own function object through its parameters, so the bound
    // function is found through g_pJSCallee and recognised by its native.
    KZObjectBase* fn = g_pJSCallee;
    if (!fn || JS_HookFunction(JS_OwnEntry(fn, "[[Call_Cpp]]")) != (void*)&JS_Function_bound_Call)
        return nullptr;
    return fn;
}

KZObjectBase* OwnObject(KZObjectBase* obj, const char* name)
{
    // Null both for a missing entry and for one that holds no object.
    RValue* v = JS_OwnEntry(obj, name);
    return v && RV_Kind(v) == KIND_OBJECT ? v->pObj : nullptr;
}

} // namespace

void JS_Function_prototype_Call(RValue& result, CInstance*, CInstance*, int, RValue*) { FREE_RValue(&result); }

void F_JS_Function_constructor(RValue&, CInstance*, CInstance*, int, RValue*) {}

void JS_Function_prototype_toString(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    if (!Self(self) || !JS_HasClass(Self(self), "Function")) {
        JSThrowTypeError("NoMessage");
        return;
    }
    // The text is the same for every function; name, parameters and body do not show in it.
    KZCreateString(&result, "function () {}");
}

void JS_Function_prototype_apply(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZObjectBase* fn = Self(self);
    if (!JS_IsCallable_Object(fn)) {
        JSThrowTypeError("Using Function.prototype.apply on a non-callable object");
        return;
    }
    KZObjectBase* thisObj = ThisFor(args && argc > 0 ? &args[0] : nullptr);
    const RValue* argArray = args && argc > 1 ? &args[1] : nullptr;
    uint32_t kind = argArray ? RV_Kind(argArray) : KIND_UNDEFINED;
    // A missing, null or undefined argArray means a call without arguments, not an error.
    if (kind == KIND_NULL || kind == KIND_UNDEFINED) {
        Call_KZObjectBase(thisObj, &result, fn, 0, nullptr);
        return;
    }
    if (kind != KIND_OBJECT || !argArray->pObj) {
        JSThrowTypeError("Second argument to Function.prototype.apply is not an object");
        return;
    }
    KZObjectBase* list = argArray->pObj;
    RValue length;
    RV_Clear(&length);
    F_JS_Object_Get(list, &length, "length");
    long long count = ApplyCount(length);
    FREE_RValue(&length);
    // Reading "length" can run script that throws; leaving here keeps that exception from being
    // replaced by the RangeError below.
    if (g_fDoExceptionUnwind)
        return;
    if (count < 0) {
        JSThrowRangeError("NoMessage");
        return;
    }
    // The count is now between 0 and 65536, so the cast loses nothing, and the longest index name,
    // "65535", fits the buffer below.
    CArgumentArray values((int)count);
    for (int i = 0; i < values.Count(); ++i) {
        char name[16];
        snprintf(name, sizeof name, "%d", i);
        F_JS_Object_Get(list, &values.Values()[i], name);
        // The values read so far are released by the destructor, and the function is not called.
        if (g_fDoExceptionUnwind)
            return;
    }
    Call_KZObjectBase(thisObj, &result, fn, values.Count(), values.Values());
}

void JS_Function_prototype_call(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZObjectBase* fn = Self(self);
    if (!JS_IsCallable_Object(fn)) {
        JSThrowTypeError("Using Function.prototype.call on a non-callable object");
        return;
    }
    bool given = args && argc > 0;
    // The arguments already lie in one run, so none are copied: with thisArg, a and b, argc is 3
    // and the callee gets 2 values starting at args + 1.
    Call_KZObjectBase(ThisFor(given ? &args[0] : nullptr), &result, fn, given ? argc - 1 : 0, given ? args + 1 : nullptr);
}

void JS_Function_prototype_bind(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZObjectBase* target = Self(self);
    if (!JS_IsCallable_Object(target)) {
        JSThrowTypeError("Using Function.prototype.bind on a non-callable object");
        return;
    }
    bool given = args && argc > 0;
    // The this object is settled at bind time, so a primitive is wrapped once and later calls
    // share that object.
    KZObjectBase* thisObj = ThisFor(given ? &args[0] : nullptr);
    int bound = given ? argc - 1 : 0;
    // The bound arguments live in the slots of a holder object, which the collector walks.
    KZObjectBase* holder = KZObjectBase::Alloc((unsigned)bound, (int)KIND_UNDEFINED, false);
    for (int i = 0; i < bound; ++i) {
        RValue* cell = JS_SlotCell(holder, i);
        FREE_RValue(cell);
        COPY_RValue(cell, &args[i + 1]);
    }
    RValue length;
    RV_Clear(&length);
    F_JS_Object_Get(target, &length, "length");
    // A length that is not a finite KIND_NUMBER counts as 0.
    double targetLength = RV_Kind(&length) == KIND_NUMBER && std::isfinite(length.val) ? std::trunc(length.val) : 0.0;
    FREE_RValue(&length);
    double left = targetLength - bound;
    // The new length is what remains to be passed: 3 with two bound gives 1, and 1 with two bound
    // gives 0 instead of -1. The upper clamp keeps the cast to int in range.
    KZObjectBase* fn = JS_SetupFunction(JS_Function_bound_Call, left > 0.0 ? (left > 2147483647.0 ? 2147483647 : (int)left) : 0, false);
    // JS_Function_bound_Call looks these three entries up by name, so the names must match there.
    fn->Add("[[TargetFunction]]", target, 0);
    fn->Add("[[BoundThis]]", thisObj, 0);
    fn->Add("[[BoundArguments]]", holder, 0);
    FREE_RValue(&result);
    result.pObj = fn;
    result.kind = KIND_OBJECT;
}

void JS_Function_bound_Call(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // The self of this call is ignored; target, this object and leading arguments come from the
    // function object. Without a target the call just releases result and throws nothing.
    KZObjectBase* fn = RunningBoundFunction();
    KZObjectBase* target = fn ? OwnObject(fn, "[[TargetFunction]]") : nullptr;
    if (!target) {
        FREE_RValue(&result);
        return;
    }
    KZObjectBase* holder = OwnObject(fn, "[[BoundArguments]]");
    // bind allocated exactly one slot per bound argument, so the slot count is their number.
    int bound = holder ? holder->m_numSlots : 0;
    if (argc < 0 || !args)
        argc = 0;
    CArgumentArray values(bound + argc);
    for (int i = 0; i < values.Count(); ++i) {
        // Bound values come first: with two bound and one passed, indexes 0 and 1 come from the
        // holder and index 2 from args[0].
        const RValue* from = i < bound ? JS_PeekSlot(holder, i) : &args[i - bound];
        if (from)
            COPY_RValue(&values.Values()[i], from);
    }
    Call_KZObjectBase(OwnObject(fn, "[[BoundThis]]"), &result, target, values.Count(), values.Values());
}
