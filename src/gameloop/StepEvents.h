// The event passes of the step: begin step, step and end step, the twelve alarms, the other
// events that depend on position (outside room, intersect boundary, outside view and
// intersect view boundary), the asynchronous events that complete queued requests, and the
// running timelines. Each pass walks only the objects that have the event and their
// instances, and skips instances created during the pass.
#pragma once

struct HTTP_REQ_CONTEXT;

// The step pass of a sub-type: 1 begin step, 0 step, 2 end step.
void HandleStep(int sub);
// The alarm pass: each alarm timer that is running counts down; reaching 0 raises its event.
void HandleAlarm();
// Outside room, intersect boundary, and per visible view outside view and intersect view
// boundary.
void HandleOther();
// Completes the queued requests: runs their per-step callbacks and raises the async event of
// every completed record (and the progress event of receiving ones).
void HandleAsyncEvents();
// Raises async event sub (60 to 75, not 65 or 68) on the objects that have it.
void HandleWebEvent(int sub);
// The running timelines: each runs the moments it passes this step and advances.
void HandleTimeLine();
// A result callback that builds the progress map (id, status 1, url, contentLength,
// sizeDownloaded) of a record into *mapId and returns 62.
int HttpCreateUpdateMap(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId);
