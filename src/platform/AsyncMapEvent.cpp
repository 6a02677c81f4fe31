// Ready-made asynchronous events as records of the asynchronous request list: complete at
// once, appended at the tail so that events raised in one step come in the order they were
// made, their result the prepared map.

#include "platform/AsyncMapEvent.h"

#include "containers/BufferTable.h"
#include "containers/DsHelpers.h"
#include "containers/DsTables.h"
#include "platform/HttpRequest.h"

namespace {

void Queue(int map, int buffer, int kind)
{
    auto* data = new DSMapEventData{map, kind, buffer};
    auto* ctx = new HTTP_REQ_CONTEXT(nullptr, 0, PB_DSMap, PB_DSMapCleanup, data, true);
    DS_AutoMutex lock;
    ctx->m_State = HTTP_STATE_COMPLETE;
}

} // namespace

void CreateAsynEventWithDSMap(int map, int kind) { Queue(map, -1, kind); }

void CreateAsynEventWithDSMapAndBuffer(int map, int buffer, int kind) { Queue(map, buffer, kind); }

int PB_DSMap(HTTP_REQ_CONTEXT*, void* data, int* mapId)
{
    const auto* d = (const DSMapEventData*)data;
    *mapId = d->map;
    return d->kind;
}

void PB_DSMapCleanup(HTTP_REQ_CONTEXT* ctx)
{
    auto* d = (DSMapEventData*)ctx->m_pUserData;
    if (!d)
        return;
    bool present;
    {
        DS_AutoMutex lock;
        present = GetDsMap(d->map) != nullptr;
    }
    if (present)
        DestroyDsMap(d->map);
    if (d->buffer >= 0)
        FreeIBuffer(d->buffer);
    delete d;
    ctx->m_pUserData = nullptr;
}
