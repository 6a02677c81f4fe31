// What the game family's script functions share: the instance target values, turning self and
// other into instance ids, and the result forms of functions that answer with an instance.
#pragma once

#include "containers/functions/FunctionFamily.h"
#include "core/GameFlags.h"
#include "gameloop/Instance.h"

// Instance targets: -1 self, -2 other, -3 all, -4 noone; 0 to 99999 an object index,
// 100000 and above an instance id.
constexpr int TARGET_SELF = -1;
constexpr int TARGET_OTHER = -2;
constexpr int TARGET_ALL = -3;
constexpr int TARGET_NOONE = -4;
constexpr int TARGET_FIRST_ID = 100000;

// self and other as their ids (when that instance exists); every other target unchanged.
inline int Target_ResolveSelfOther(int target, CInstance* self, CInstance* other)
{
    if (target == TARGET_SELF && self)
        return self->i_id;
    if (target == TARGET_OTHER && other)
        return other->i_id;
    return target;
}

// An instance result: its id, or failure when there is none; in object mode the instance
// itself as an object value, or null.
inline void Result_SetInstance(RValue& result, CInstance* inst, double failure)
{
    if (!g_fJSGarbageCollection) {
        Result_SetReal(result, inst ? (double)inst->i_id : failure);
        return;
    }
    if (RV_HoldsRef(&result))
        FREE_RValue__Pre(&result);
    result.v64 = 0;
    result.flags = 0;
    if (inst) {
        result.pObj = inst;
        result.kind = KIND_OBJECT;
    } else {
        result.kind = KIND_NULL;
    }
}
