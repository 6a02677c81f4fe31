// The answer of the resource delete functions (path_delete, timeline_delete, object_delete).
#pragma once

#include "containers/functions/FunctionFamily.h"
#include "core/Errors.h"

// 1 when the resource was deleted; else the message is reported (not fatal) and the answer is 0.
inline void Result_Deleted(RValue& result, bool deleted, const char* missing)
{
    if (!deleted)
        Error_Show_Action(missing, false);
    Result_SetReal(result, deleted ? 1.0 : 0.0);
}
