// Ready-made asynchronous events: a ds map (and a buffer) handed to the async event of a kind
// at the next step's async pass, as async_load; both are destroyed after the event. Gamepads,
// audio and the platform services raise their events this way.
#pragma once

struct HTTP_REQ_CONTEXT;

// What a ready-made event's record carries.
struct DSMapEventData {
    int map;    // ds_map id
    int kind;   // async event kind (an other-event sub-type)
    int buffer; // buffer id freed after the event, -1 for none
};

// Queues the event of kind with map as async_load (after the events queued before it).
void CreateAsynEventWithDSMap(int map, int kind);
// The same, and the buffer is freed after the event.
void CreateAsynEventWithDSMapAndBuffer(int map, int buffer, int kind);
// The record's result: hands the map to the event and returns its kind.
int PB_DSMap(HTTP_REQ_CONTEXT* ctx, void* data, int* mapId);
// After the event: destroys the map if it is still there, frees the buffer and the data.
void PB_DSMapCleanup(HTTP_REQ_CONTEXT* ctx);
