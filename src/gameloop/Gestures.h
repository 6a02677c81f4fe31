// Gestures (new format only): single-finger recognisers on the pointer devices turn presses,
// holds and moves into tap, double tap, drag start, dragging, drag end and flick events
// (type 13), each on the instances under the gesture's point and, as global events (64 +
// kind), on every instance that has them. Each event carries a ds map as event_data.
#pragma once

#include <cstdint>
#include <vector>

// Thresholds: time in microseconds, distance in inches, speed in inches per second.
extern int64_t g_GestureDragTriggerTime;
extern float g_GestureDragTriggerDistance;
extern float g_GestureFlickTriggerSpeed;
extern int64_t g_GestureDoubleTapTriggerTime;
extern float g_GestureDoubleTapTriggerDistance;

// Gesture event kinds.
enum eGestureEvent : int {
    GESTURE_TAP = 0,
    GESTURE_DOUBLE_TAP = 1,
    GESTURE_DRAG_START = 2,
    GESTURE_DRAGGING = 3,
    GESTURE_DRAG_END = 4,
    GESTURE_FLICK = 5,
};

// The per-frame step: the previous frame's events go, every gesture is updated, the new events
// are raised, finished gestures go, and a press on a free device starts a gesture.
void HandleGestures();
// Raises the queued events: on the listed instances, then globally.
void ProcessGestureEvents();
// The ids of the live instances under the raw window point whose objects have (type, sub); with
// append they are added to the list (once), otherwise they replace it.
void GetInstanceListWithEventType(int type, int sub, int rawX, int rawY, std::vector<int>& list, bool append);
// The gesture event's sub-type: its kind, or 64 + kind as a global event; -1 outside 0 to 5.
int ConvertGestureEventToWZEvent(int kind, bool global);
// The distance in inches of a move in pixels, through the screen's dots per inch.
float CalcDistInches(float dx, float dy);
// The velocity of a move over time (0 for a time of 0).
void CalcVelocity(float x0, float y0, float x1, float y1, float time, float* vx, float* vy);
// Deletes every gesture and event.
void CleanGestures();
// Registers the ten threshold functions: the five setters, then the five getters.
void AddGestureFunctions();
