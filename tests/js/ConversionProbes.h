// Objects whose conversions are seen: natives for valueOf and toString that note each call in
// a log and give a number, an object (so that ToPrimitive fails) or a pending exception.
#pragma once

#include "core/ObjectBase.h"
#include "js/JavaScript.h"

#include <string>

// The calls of the probes, in order: the number given, "o" for an object, "r" for a raise.
inline std::string g_probeLog;

template <int N>
void ProbeNumber(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    g_probeLog += std::to_string(N);
    FREE_RValue(&result);
    RV_SetReal(&result, N);
}
inline void ProbeObject(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    g_probeLog += "o";
    FREE_RValue(&result);
    result.pObj = reinterpret_cast<KZObjectBase*>(self);
    result.kind = KIND_OBJECT;
}
inline void ProbeRaise(RValue&, CInstance*, CInstance*, int, RValue*)
{
    g_probeLog += "r";
    g_fDoExceptionUnwind = true;
}

// Gives obj valueOf as its valueOf and ProbeObject as its toString; returns obj.
inline KZObjectBase* WithProbes(KZObjectBase* obj, TRoutine valueOf)
{
    obj->Add("valueOf", JS_SetupFunction(valueOf, 0, false), 7);
    obj->Add("toString", JS_SetupFunction(ProbeObject, 0, false), 7);
    return obj;
}
