// The engine-side builders of ds maps and queues. They act exactly as the ds_map and ds_queue
// script functions do on the same ids (the same id check and message), and hold the
// data-structure lock for the whole of each operation, so a map built on another thread is
// stored under an id that no other thread can take at the same moment.
#include "containers/DsHelpers.h"

#include "containers/DsMap.h"
#include "containers/DsQueue.h"
#include "containers/DsTables.h"

#include <cstdarg>

namespace {

// Adds a number (text null) or a text to the map of an id; 1, or 0 without a key or a map.
int AddEntry(int id, const char* key, double number, const char* text)
{
    if (!key)
        return 0;
    DS_AutoMutex lock;
    CDS_Map* map = DS_GetMap(id);
    if (!map)
        return 0;
    map->Add(key, number, text);
    return 1;
}

// The queue of an id, or null after reporting the id invalid. Call under the lock.
CDS_Queue* QueueOrReport(int id)
{
    CDS_Queue* queue = DS_GetQueue(id);
    if (!queue)
        DS_ReportInvalidId();
    return queue;
}

void EnqueueOne(int id, const RValue* value)
{
    DS_AutoMutex lock;
    if (CDS_Queue* queue = QueueOrReport(id))
        queue->Enqueue(value);
}

} // namespace

int CreateDsMapV(int count, va_list args)
{
    auto* map = new CDS_Map(256);
    for (int i = 0; i < count; ++i) {
        const char* key = va_arg(args, const char*);
        const double number = va_arg(args, double);
        const char* text = va_arg(args, const char*);
        map->Add(key, number, text);
    }
    return DS_AddMap(map);
}

int CreateDsMap(int count, ...)
{
    va_list args;
    va_start(args, count);
    const int id = CreateDsMapV(count, args);
    va_end(args);
    return id;
}

CDS_Map* GetDsMap(int id)
{
    return DS_GetMap(id);
}

int AddToDsMap(int id, const char* key, double number)
{
    return AddEntry(id, key, number, nullptr);
}

int AddToDsMap(int id, const char* key, const char* text)
{
    return AddEntry(id, key, 0.0, text ? text : "");
}

void DestroyDsMap(int id)
{
    DS_AutoMutex lock;
    if (id < 0 || id >= mapnumb) {
        DS_ReportInvalidId();
        return;
    }
    DS_DestroyMap(id);
}

int DsQueueCreate()
{
    return DS_AddQueue(new CDS_Queue());
}

void DsQueueEnqueue(int id, int count, ...)
{
    if (id < 0)
        return;
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i) {
        const double number = va_arg(args, double);
        const char* text = va_arg(args, const char*);
        RValue v;
        RV_Clear(&v);
        if (text)
            KZSetString(&v, text);
        else
            RV_SetReal(&v, number);
        EnqueueOne(id, &v);
        FREE_RValue(&v);
    }
    va_end(args);
}

void DsQueueEnqueuePtr(int id, int count, ...)
{
    if (id < 0)
        return;
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i) {
        const double number = va_arg(args, double);
        void* pointer = va_arg(args, void*);
        RValue v;
        if (pointer)
            RV_SetPtr(&v, pointer);
        else
            RV_SetReal(&v, number);
        EnqueueOne(id, &v);
    }
    va_end(args);
}

void DsQueueDequeue(int id, RValue* out)
{
    if (id < 0)
        return;
    DS_AutoMutex lock;
    CDS_Queue* queue = QueueOrReport(id);
    if (!queue)
        return;
    const RValue* head = queue->Dequeue();
    if (head)
        ASSIGN_RValue(out, head);
    else
        FREE_RValue(out);
}

int DsQueueSize(int id)
{
    if (id < 0)
        return 0;
    DS_AutoMutex lock;
    CDS_Queue* queue = QueueOrReport(id);
    return queue ? queue->Size() : 0;
}

void DsQueueClear(int id)
{
    if (id < 0)
        return;
    DS_AutoMutex lock;
    if (CDS_Queue* queue = QueueOrReport(id))
        queue->Clear();
}
