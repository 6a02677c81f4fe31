// Object mode with the standard objects of the script-object layer, started once per process,
// for the benchmarks of that layer.
#pragma once

#include "core/GameFlags.h"
#include "core/ObjectBase.h"
#include "js/ArrayObjects.h"
#include "js/JavaScript.h"

inline void StartObjectMode()
{
    g_fJSGarbageCollection = true;
    if (!g_pGlobal) {
        RValue v;
        RV_Clear(&v);
        g_pGlobal = KZSetInstance(&v);
    }
    if (!JS_Standard_Builtin_Array_Prototype)
        INITIALIZE_JavaScript();
}
