// Arrays for the JavaScript layer's tests: making them from values, calling Array.prototype's
// natives, native callbacks, and reading an array back as a short text.
#pragma once

#include "ObjectModeGame.h"

#include "core/Errors.h"
#include "js/ArrayMethods.h"

#include <functional>
#include <string>
#include <vector>

// A cell as a short text: numbers printed shortest, 'strings', u (undefined), _ (a hole),
// null, true/false, obj.
inline std::string Item(const RValue& v)
{
    char text[64];
    switch (v.kind & KIND_MASK) {
    case KIND_UNSET:
        return "_";
    case KIND_UNDEFINED:
        return "u";
    case KIND_NUMBER:
        snprintf(text, sizeof text, "%g", v.val);
        return text;
    case KIND_INT32:
        return "i" + std::to_string(v.v32);
    case KIND_STRING:
        return std::string("'") + (RV_Text(&v) ? RV_Text(&v) : "") + "'";
    case KIND_NULL:
        return "null";
    case KIND_BOOL:
        return v.val != 0.0 ? "true" : "false";
    case KIND_OBJECT:
        return "obj";
    default:
        return "kind" + std::to_string(v.kind & KIND_MASK);
    }
}

// The element store's cells, comma-separated ("[1,_,'a']").
inline std::string Items(KZObjectBase* array)
{
    KZObjectBase* store = JS_ElementStore(array);
    if (!store)
        return "no store";
    std::string s = "[";
    for (int32_t i = 0; i < store->m_numSlots; ++i)
        s += (i ? "," : "") + Item(store->m_slots[i]);
    return s + "]";
}

// The flags of every cell ("7,7,6").
inline std::string CellFlags(KZObjectBase* array)
{
    KZObjectBase* store = JS_ElementStore(array);
    std::string s;
    for (int32_t i = 0; store && i < store->m_numSlots; ++i)
        s += (i ? "," : "") + std::to_string(store->m_slots[i].flags);
    return s;
}

// The text a throw left: until exceptions are caught, every throw is the fatal error naming
// the kind and the message ("" when nothing was thrown).
inline std::string Thrown(const KZErrorCapture& errors)
{
    const std::string prefix = "Unable to find a handler for exception ";
    std::string text = errors.Text();
    return text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : text;
}

// The body the callback function object runs: (this, arguments) -> result.
typedef std::function<KZRValue(KZObjectBase*, std::vector<KZRValue>&)> TCallbackBody;
inline TCallbackBody& CallbackBody()
{
    static TCallbackBody s_body;
    return s_body;
}
inline void CallbackNative(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    std::vector<KZRValue> a((size_t)(argc > 0 ? argc : 0));
    for (int i = 0; i < argc; ++i)
        COPY_RValue(&a[(size_t)i], &args[i]);
    KZRValue r = CallbackBody()(reinterpret_cast<KZObjectBase*>(self), a);
    FREE_RValue(&result);
    COPY_RValue(&result, &r);
}
// A function object value whose calls run body (one body at a time).
inline KZRValue Fn(TCallbackBody body)
{
    CallbackBody() = std::move(body);
    KZRValue v;
    v.pObj = JS_SetupFunction(CallbackNative, 2, false);
    v.kind = KIND_OBJECT;
    return v;
}

typedef void (*TNative)(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

class ArrayTest : public ObjectMode {
protected:
    void TearDown() override
    {
        CallbackBody() = nullptr;
        ObjectMode::TearDown();
    }
    void SetUp() override { LoadObjectMode(); }
    // An array literal of these values (elements with flags 7).
    static KZObjectBase* Array(std::vector<KZRValue> values)
    {
        KZRValue made;
        F_JSNewArray(made, nullptr, nullptr, (int)values.size(), values.data());
        EXPECT_EQ(RV_Kind(&made), KIND_OBJECT);
        return made.pObj;
    }
    // Makes cell i of an array a hole.
    static void Hole(KZObjectBase* array, int i)
    {
        RValue* cell = &JS_ElementStore(array)->m_slots[i];
        FREE_RValue(cell);
        cell->kind = KIND_UNSET;
    }
    // Calls a native on this with the arguments; its result.
    static KZRValue Call(TNative fn, KZObjectBase* self, std::vector<KZRValue> args = {})
    {
        KZRValue result;
        fn(result, reinterpret_cast<CInstance*>(self), reinterpret_cast<CInstance*>(self), (int)args.size(), args.data());
        return result;
    }
};
