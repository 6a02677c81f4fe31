// The buffer table: byte buffers named by script ids (lowest free id reused first).
// TODO(issue 12): placeholder until the buffer table and buffer functions exist: the table,
// creation of the placeholder grow buffer and the direct write entry only.
#pragma once

#include "containers/Buffer.h"
#include "core/RValue.h"

#include <cstdint>

extern IBuffer** g_Buffers;
extern int32_t g_BufferCount;

// The buffer of id; null for an id outside the table or a free slot.
IBuffer* GetIBuffer(int32_t id);
// The first free slot, growing the table (to 32 slots, then doubling) when there is none; the
// slot stays empty. -1 when the table cannot grow.
int32_t AllocBuffer();
// Stores a new buffer in a free slot and returns its id (-1 when none can be had).
// TODO(issue 12): every kind is the placeholder grow buffer for now.
int32_t CreateBuffer(int32_t size, int32_t kind, int32_t alignment);
// Destroys the buffer of a valid id and clears its slot.
void FreeIBuffer(int32_t id);
// buffer_write for compiled code: the buffer's Write result, or -1 after "Illegal Buffer Index".
int KZQSL_BUFFER_Write(int32_t id, int32_t type, RValue* value);
