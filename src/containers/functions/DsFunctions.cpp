// The ds container families' registration, in the order that fixes their function indices.
#include "containers/functions/DsFunctions.h"

#include "containers/DsTables.h"
#include "containers/functions/DsFunctionSupport.h"
#include "containers/functions/DsGridFunctions.h"
#include "containers/functions/DsListFunctions.h"
#include "containers/functions/DsMapFileFunctions.h"
#include "containers/functions/DsMapFunctions.h"
#include "containers/functions/DsPriorityFunctions.h"
#include "containers/functions/DsStackQueueFunctions.h"
#include "core/MemoryManager.h"

#include <cstring>

namespace {

const SFunctionEntry s_functions[] = {
    {"ds_set_precision", F_DsSetPrecision, 1, true},
    {"ds_exists", F_DsExists, 2, true},
};

} // namespace

void Result_SetContainerText(RValue& result, char* text)
{
    if (!text) {
        KZCreateString(&result, "");
        return;
    }
    KZAdoptString(&result, text, (int32_t)strlen(text));
}

void Ds_CallBody(TRoutine body, std::initializer_list<RValue*> values)
{
    RValue args[4];
    int argc = 0;
    for (RValue* v : values) {
        if (argc < 4)
            args[argc++] = *v;
    }
    RValue result;
    RV_Clear(&result);
    body(result, nullptr, nullptr, argc, args);
    FREE_RValue(&result);
    for (RValue* v : values)
        FREE_RValue(v);
}

void InitDataStructuresFunctions()
{
    // The lock is made here, at start-up and before any other thread runs, rather than by the
    // first container operation of whichever thread comes first.
    DS_InitMutex();
    Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]);
    InitDsStackFunctions();
    InitDsQueueFunctions();
    InitDsListFunctions();
    InitDsMapFunctions();
    InitDsMapFileFunctions();
    InitDsPriorityFunctions();
    InitDsGridFunctions();
}
