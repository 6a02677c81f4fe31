// The gesture threshold functions: five setters (times in seconds, kept in microseconds) and
// five getters, registered in that order.

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "gameloop/Gestures.h"

namespace {

// Lets a game tune the limits by which the gesture recognisers tell taps, drags and flicks apart.
// Each setter writes one shared global that the recognisers read afresh on every update, so a
// change also reaches touches already in progress. Each getter reads the same global back. Times
// are converted between seconds and microseconds here, while distances and speed pass through
// unscaled and no value is range-checked.
constexpr double MICROSECONDS = 1000000.0;

// 0.5 seconds becomes 500000, the unit of the gesture ages it is compared with.
int64_t Micros(const RValue* args) { return KZDoubleToInt64(KZGetReal(args, 0) * MICROSECONDS); }

void F_GestureDragTime(RValue&, CInstance*, CInstance*, int, RValue* args) { g_GestureDragTriggerTime = Micros(args); }

void F_GestureDragDistance(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // Compared with the move of a single update, not the whole path, so a slow finger becomes a
    // drag by time instead.
    g_GestureDragTriggerDistance = KZGetFloat(args, 0);
}

void F_GestureFlickSpeed(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    g_GestureFlickTriggerSpeed = KZGetFloat(args, 0);
}

void F_GestureDoubleTapTime(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // Also the wait after release before a lone tap is reported, so a larger value delays single
    // taps.
    g_GestureDoubleTapTriggerTime = Micros(args);
}

void F_GestureDoubleTapDistance(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    g_GestureDoubleTapTriggerDistance = KZGetFloat(args, 0);
}

void F_GestureGetDragTime(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, (double)g_GestureDragTriggerTime / MICROSECONDS);
}

void F_GestureGetDragDistance(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // Kept as a float, so a limit set to 0.1 reads back as the nearest float, not exactly 0.1.
    Result_SetReal(result, g_GestureDragTriggerDistance);
}

void F_GestureGetFlickSpeed(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, g_GestureFlickTriggerSpeed);
}

void F_GestureGetDoubleTapTime(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, (double)g_GestureDoubleTapTriggerTime / MICROSECONDS);
}

void F_GestureGetDoubleTapDistance(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, g_GestureDoubleTapTriggerDistance);
}

const SFunctionEntry s_functions[] = {
    {"gesture_drag_time", F_GestureDragTime, 1},
    {"gesture_drag_distance", F_GestureDragDistance, 1},
    {"gesture_flick_speed", F_GestureFlickSpeed, 1},
    {"gesture_double_tap_time", F_GestureDoubleTapTime, 1},
    {"gesture_double_tap_distance", F_GestureDoubleTapDistance, 1},
    {"gesture_get_drag_time", F_GestureGetDragTime, 0},
    {"gesture_get_drag_distance", F_GestureGetDragDistance, 0},
    {"gesture_get_flick_speed", F_GestureGetFlickSpeed, 0},
    {"gesture_get_double_tap_time", F_GestureGetDoubleTapTime, 0},
    {"gesture_get_double_tap_distance", F_GestureGetDoubleTapDistance, 0},
};

} // namespace

void AddGestureFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
