// Plain functions through which engine code that is not a script function builds and fills ds
// maps (the payloads of asynchronous events, handed to the event as async_load) and the queue
// of callbacks from native extensions.
#pragma once

#include "core/RValue.h"

#include <cstdarg>

class CDS_Map;

// A new map (256 buckets) of count entries given as triples (const char* key, double number,
// const char* text): the value is the text as a string when not null, else the number; a
// repeated key keeps its first value. Returns the new map id (-1 when no id can be had).
int CreateDsMap(int count, ...);
// The same with the triples in a va_list.
int CreateDsMapV(int count, va_list args);
// The map of id, or null (out of range or destroyed). Hold a DS_AutoMutex while using it.
CDS_Map* GetDsMap(int id);
// Adds the string key with a number or a string value to map id (a present key keeps its
// value); 1 when the map exists, 0 for a null key or no map at id. Runs under the lock.
int AddToDsMap(int id, const char* key, double number);
int AddToDsMap(int id, const char* key, const char* text);
// Destroys map id as ds_map_destroy does (the id message for an id never handed out; nothing
// for a destroyed one).
void DestroyDsMap(int id);

// A new queue; its id.
int DsQueueCreate();
// Enqueues count pairs (double number, const char* text) onto queue id: the text as a string
// when not null, else the number. Nothing for a negative id; the id message per pair for an
// invalid one.
void DsQueueEnqueue(int id, int count, ...);
// As DsQueueEnqueue with pairs (double number, void* pointer): a pointer value when not null.
void DsQueueEnqueuePtr(int id, int count, ...);
// out = a copy of the dequeued head (undefined when empty). Nothing for a negative id.
void DsQueueDequeue(int id, RValue* out);
// The number of values in queue id; 0 for a negative or invalid id.
int DsQueueSize(int id);
// Empties queue id. Nothing for a negative id.
void DsQueueClear(int id);
