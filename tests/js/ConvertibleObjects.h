// Objects whose valueOf and toString are natives that note each call and return what the test
// put in g_convertReturns (valueOf the first, toString the second), for the tests of
// conversions and comparisons.
#pragma once

#include "ObjectModeGame.h"

#include "js/StartUp.h"

#include <string>

// The calls made, in order ("valueOf ", "toString ", "raise ").
inline std::string g_convertCalls;
inline KZRValue g_convertReturns[2];

inline void NoteValueOf(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    g_convertCalls += "valueOf ";
    COPY_RValue(&result, &g_convertReturns[0]);
}
inline void NoteToString(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    g_convertCalls += "toString ";
    COPY_RValue(&result, &g_convertReturns[1]);
}
// Leaves an exception pending, as a throw inside a called method does.
inline void RaiseInMethod(RValue&, CInstance*, CInstance*, int, RValue*)
{
    g_convertCalls += "raise ";
    g_fDoExceptionUnwind = true;
}

// A value of the engine's array kind (no rows): a kind without a counterpart in the layer.
inline KZRValue EngineArray()
{
    KZRValue v;
    v.kind = KIND_ARRAY;
    v.pRefArray = nullptr;
    return v;
}

class ConvertibleObjects : public ObjectMode {
protected:
    void TearDown() override
    {
        for (auto& r : g_convertReturns)
            r = KZRValue();
        g_convertCalls.clear();
        g_fDoExceptionUnwind = false;
        ObjectMode::TearDown();
    }
    // Sets what the methods return and forgets the calls so far.
    static void Returning(const KZRValue& valueOf, const KZRValue& toString)
    {
        g_convertReturns[0] = valueOf;
        g_convertReturns[1] = toString;
        g_convertCalls.clear();
    }
    // A new object with the noting methods (valueOf replaced when asked), of class cls.
    KZObjectBase* Convertible(const char* cls = nullptr, TRoutine valueOf = NoteValueOf)
    {
        KZObjectBase* obj = NewObject();
        if (cls)
            obj->Add("[[Class]]", cls, 0);
        obj->Add("valueOf", JS_SetupFunction(valueOf, 0, false), 6);
        obj->Add("toString", JS_SetupFunction(NoteToString, 0, false), 6);
        return obj;
    }
};
