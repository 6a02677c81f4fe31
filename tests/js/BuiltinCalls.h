// Calling the standard objects' natives as scripts reach them: through the function objects
// bound on the global object of an object-mode game, with a this object and arguments, keeping
// the result and the text of an exception nobody caught.
#pragma once

#include "ObjectModeGame.h"

#include "core/Errors.h"

#include <initializer_list>
#include <string>
#include <vector>

// What a call gave: its result and the uncaught exception's report ("" when none).
struct SCallResult {
    KZRValue result;
    std::string error;
};

// The object bound globally under name; null when there is none.
inline KZObjectBase* GlobalObject(const char* name)
{
    RValue* v = JS_OwnEntry(g_pGlobal, name);
    return v && RV_Kind(v) == KIND_OBJECT ? v->pObj : nullptr;
}

// The object property name of holder holds (read along the chain); null when none.
inline KZObjectBase* ObjectProperty(KZObjectBase* holder, const char* name)
{
    KZRValue v;
    if (holder)
        JS_GetProperty(holder, &v, name);
    return RV_Kind(&v) == KIND_OBJECT ? v.pObj : nullptr;
}

// Calls function object fn with thisObj as this and the arguments.
inline SCallResult CallFunction(KZObjectBase* thisObj, KZObjectBase* fn, std::initializer_list<KZRValue> args = {})
{
    SCallResult r;
    std::vector<KZRValue> a(args);
    KZErrorCapture errors;
    EXPECT_NE(fn, nullptr);
    if (fn)
        Call_KZObjectBase(thisObj, &r.result, fn, (int)a.size(), a.empty() ? nullptr : a.data());
    if (errors.Count())
        r.error = errors.Text();
    return r;
}

// Calls holder's method name with this (holder itself when null) and the arguments.
inline SCallResult CallMethod(KZObjectBase* holder, const char* name, std::initializer_list<KZRValue> args = {},
                              KZObjectBase* thisObj = nullptr)
{
    return CallFunction(thisObj ? thisObj : holder, ObjectProperty(holder, name), args);
}

// Constructs the constructor with new and the arguments.
inline SCallResult Construct(KZObjectBase* ctor, std::initializer_list<KZRValue> args = {})
{
    SCallResult r;
    std::vector<KZRValue> a;
    KZRValue c;
    c.pObj = ctor;
    c.kind = KIND_OBJECT;
    a.push_back(c);
    a.insert(a.end(), args);
    KZErrorCapture errors;
    F_JSNew(r.result, nullptr, nullptr, (int)a.size(), a.data());
    if (errors.Count())
        r.error = errors.Text();
    return r;
}

// The report of an uncaught exception of that kind and message.
inline std::string Uncaught(const std::string& kind, const std::string& message)
{
    return "Unable to find a handler for exception " + kind + ": " + message;
}
