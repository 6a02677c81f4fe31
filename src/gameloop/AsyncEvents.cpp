// The asynchronous events: the request list (HTTP, dialogs, buffer saves and loads and every
// other producer) is shared with producer threads, which add and change records only under
// the data-structure mutex. The pass takes what is to be raised from the list under that
// mutex, then runs the handlers without it, so that a producer waiting for the mutex never
// waits on script code (and a handler that waits on a producer cannot deadlock). A completed
// record raises its event with its result map as async_load; a receiving record raises the
// HTTP progress event (62) with a map built from its state at the walk.

#include "gameloop/StepEvents.h"

#include "containers/DsHelpers.h"
#include "containers/DsTables.h"
#include "gameloop/Event.h"
#include "gameloop/EventWalk.h"
#include "gameloop/Run.h"
#include "platform/HttpRequest.h"
#include "services/PushFunctions.h"
#include "services/QSLCallbacks.h"

#include <vector>

namespace {

constexpr int ASYNC_FIRST = 60;
constexpr int ASYNC_LAST = 75;
constexpr int ASYNC_HTTP = 62;
// Raised by their own layers, never through the request list.
constexpr int ASYNC_AUDIO_GROUP = 65;
constexpr int ASYNC_NETWORKING = 68;

// One thing to raise, in list order: a completed record (taken off the list), or the id of a
// progress map made for a receiving record.
struct SAsyncWork {
    HTTP_REQ_CONTEXT* m_pDone;
    int m_progressMap;
};

// Raises the event of a map made for async_load and destroys the map.
void RaiseWithMap(int sub, int map)
{
    g_HTTP_AsyncLoad = map;
    if (sub >= ASYNC_FIRST)
        HandleWebEvent(sub);
    if (g_HTTP_AsyncLoad >= 0)
        DestroyDsMap(g_HTTP_AsyncLoad);
    g_HTTP_AsyncLoad = -1;
}

void Complete(HTTP_REQ_CONTEXT* r)
{
    g_HTTP_AsyncLoad = -1;
    if (r->m_pResultCallback) {
        int sub = r->m_pResultCallback(r, r->m_pUserData, &g_HTTP_AsyncLoad);
        RaiseWithMap(sub, g_HTTP_AsyncLoad);
    }
    g_HTTP_AsyncLoad = -1;
    if (r->m_pCleanupCallback)
        r->m_pCleanupCallback(r);
    delete r;
}

} // namespace

int HttpCreateUpdateMap(HTTP_REQ_CONTEXT* ctx, void*, int* mapId)
{
    *mapId = CreateDsMap(5, "id", (double)ctx->m_ID, (const char*)nullptr, "status", 1.0, (const char*)nullptr, "url",
                         0.0, (const char*)(ctx->m_pURL ? ctx->m_pURL : ""), "contentLength",
                         (double)ctx->m_ContentLength, (const char*)nullptr, "sizeDownloaded",
                         (double)ctx->m_BytesReceived, (const char*)nullptr);
    return ASYNC_HTTP;
}

void HandleAsyncEvents()
{
    Push_DispatchEvents();
    ProcessQSLCallbacks();

    std::vector<SAsyncWork> work;
    {
        DS_AutoMutex lock;
        HTTP_REQ_CONTEXT* prev = nullptr;
        for (HTTP_REQ_CONTEXT* r = g_pHttpHead; r;) {
            HTTP_REQ_CONTEXT* next = r->m_pNext;
            if (!r->m_Active) {
                prev = r;
                r = next;
                continue;
            }
            if (r->m_pProcessCallback)
                r->m_pProcessCallback(r);
            if (r->m_State == HTTP_STATE_COMPLETE) {
                (prev ? prev->m_pNext : g_pHttpHead) = next;
                r->m_pNext = nullptr;
                work.push_back({r, -1});
            } else {
                if (r->m_State == HTTP_STATE_RECEIVING && r->m_pResultCallback) {
                    int map = -1;
                    HttpCreateUpdateMap(r, r->m_pUserData, &map);
                    work.push_back({nullptr, map});
                }
                prev = r;
            }
            r = next;
        }
    }
    for (const SAsyncWork& w : work) {
        if (w.m_pDone)
            Complete(w.m_pDone);
        else
            RaiseWithMap(ASYNC_HTTP, w.m_progressMap);
    }
}

void HandleWebEvent(int sub)
{
    if (sub < ASYNC_FIRST || sub > ASYNC_LAST || sub == ASYNC_AUDIO_GROUP || sub == ASYNC_NETWORKING)
        return;
    Event_Walk(EVENT_OTHER, sub, [sub](CInstance* inst) {
        Perform_Event_Object_ASync(inst, inst, inst->i_objindex, EVENT_OTHER, sub);
    });
}
