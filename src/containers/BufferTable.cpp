// The buffer table: creating, finding and freeing byte buffers by id.

#include "containers/BufferTable.h"

#include "core/Errors.h"
#include "core/MemoryManager.h"

// Keeps byte buffers in a growable array of pointers and hands out array indexes as their ids.
// Creation ends in Store, which takes a slot from AllocBuffer and fills it, while users reach a
// buffer through GetIBuffer, which answers null for an id that names nothing. Freeing empties the
// slot, so a later buffer can receive the same id.
IBuffer** g_Buffers = nullptr;
int g_BufferCount = 0;

namespace {

constexpr int MAX_FREE_LISTENERS = 4;
TBufferFreeListener s_listeners[MAX_FREE_LISTENERS];
int s_listenerCount = 0;

} // namespace

bool BufferTable_AddFreeListener(TBufferFreeListener listener)
{
    // Looked up before the capacity test, so adding a known listener again succeeds even when the
    // list is full, and it is still called once per freed buffer.
    for (int i = 0; i < s_listenerCount; ++i)
        if (s_listeners[i] == listener)
            return true;
    if (!listener || s_listenerCount >= MAX_FREE_LISTENERS)
        return false;
    s_listeners[s_listenerCount++] = listener;
    return true;
}

IBuffer* GetIBuffer(int id) { return id >= 0 && id < g_BufferCount ? g_Buffers[id] : nullptr; }

int AllocBuffer()
{
    for (int i = 0; i < g_BufferCount; ++i)
        if (!g_Buffers[i])
            return i;
    // Doubling from 32 reaches exactly 1 << 24 slots; the step after that is refused.
    int count = g_BufferCount == 0 ? 32 : g_BufferCount * 2;
    if (count > (1 << 24))
        return -1;
    // ReAlloc zeroes the new slots.
    void* table = MemoryManager::ReAlloc(g_Buffers, sizeof(IBuffer*) * (size_t)count, __FILE__, __LINE__, true);
    if (!table)
        return -1;
    g_Buffers = (IBuffer**)table;
    // The old length is the first new slot: growing from 32 to 64 gives id 32.
    int id = g_BufferCount;
    g_BufferCount = count;
    return id;
}

namespace {

int Store(IBuffer* buffer)
{
    int id = AllocBuffer();
    if (id < 0) {
        // Store owns the buffer it is given, so a full table must not leak it.
        delete buffer;
        return -1;
    }
    g_Buffers[id] = buffer;
    return id;
}

} // namespace

int CreateBuffer(int size, int kind, int alignment)
{
    if (kind < eBuffer_Format_Fixed || kind > eBuffer_Format_VBuffer) {
        KZError("Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, buffer_vbuffer");
        return -1;
    }
    if (size < 0)
        return -1;
    const eBuffer_Format format = (eBuffer_Format)kind;
    IBuffer* buffer = format == eBuffer_Format_Fast ? (IBuffer*)new Buffer_Fast(size, format, alignment)
                                                    : (IBuffer*)new Buffer_Standard(size, format, alignment);
    if (buffer->m_Size != size) {
        delete buffer;
        return -1;
    }
    return Store(buffer);
}

int AllocateIBuffer(void* memory, int size, bool owns)
{
    return Store(new Buffer_Standard(memory, size, eBuffer_Format_Fixed, 1, owns));
}

void FreeIBuffer(int id)
{
    IBuffer* buffer = GetIBuffer(id);
    if (!buffer)
        return;
    for (int i = 0; i < s_listenerCount; ++i)
        s_listeners[i](buffer);
    // Listeners could still find the buffer by id; from here on the id gives null, even while the
    // destructor runs.
    g_Buffers[id] = nullptr;
    delete buffer;
}

void TestBuffers() {}

int KZQSL_BUFFER_Write(int id, int type, RValue* value)
{
    IBuffer* b = GetIBuffer(id);
    if (!b) {
        Error_Show_Action("Illegal Buffer Index", false);
        return -1;
    }
    return b->Write((eBuffer_Type)type, value);
}
