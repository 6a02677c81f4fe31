// The buffer table: byte buffers named by integer id. Ids are slots of one table that starts
// empty, grows to 32 slots and then doubles, never shrinks, and hands out the lowest free slot.
#pragma once

#include "containers/Buffer.h"

// The table and its length; a free slot is null.
extern IBuffer** g_Buffers;
extern int g_BufferCount;

// The buffer of an id; null for an id outside the table or a free slot.
IBuffer* GetIBuffer(int id);
// The lowest free slot, growing the table when there is none (the slot stays empty); -1 when
// the table cannot grow.
int AllocBuffer();
// Stores a new buffer (fast for kind 3, standard for kinds 0, 1, 2 and 4) in a free slot; its id.
// Another kind is a fatal error; -1 then, for a negative size, or when the memory cannot be had.
int CreateBuffer(int size, int kind, int alignment);
// Wraps existing memory as a fixed buffer of alignment 1 in a free slot; its id, or -1.
int AllocateIBuffer(void* memory, int size, bool owns);
// Told of a buffer about to be destroyed, so that what refers to it (queued asynchronous loads,
// a pending saved game) never touches freed memory.
typedef void (*TBufferFreeListener)(IBuffer* buffer);
// Registers a listener (the layers that keep buffers do, at start-up); false when full.
bool BufferTable_AddFreeListener(TBufferFreeListener listener);
// Destroys the buffer of a valid id and clears its slot; the listeners are told first, in the
// order they registered.
void FreeIBuffer(int id);
// Nothing (kept for the start-up order).
void TestBuffers();
// Direct entry of buffer_write for compiled code: the write's result, or -1 after "Illegal
// Buffer Index".
int KZQSL_BUFFER_Write(int id, int type, RValue* value);
