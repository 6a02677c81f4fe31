// The table that turns script buffer ids into byte buffers.
// TODO(issue 12): placeholder until the buffer table and its script functions exist.
#include "containers/BufferTable.h"

#include "core/Errors.h"
#include "core/MemoryManager.h"

#include <cstring>

IBuffer** g_Buffers = nullptr;
int32_t g_BufferCount = 0;

IBuffer* GetIBuffer(int32_t id)
{
    return (id >= 0 && id < g_BufferCount) ? g_Buffers[id] : nullptr;
}

int32_t AllocBuffer()
{
    for (int32_t i = 0; i < g_BufferCount; ++i)
        if (!g_Buffers[i])
            return i;
    const int32_t count = g_BufferCount == 0 ? 32 : g_BufferCount * 2;
    if (count <= g_BufferCount || !MemoryManager::SetLength((void**)&g_Buffers, (size_t)count * sizeof(IBuffer*), __FILE__, __LINE__))
        return -1;
    memset(g_Buffers + g_BufferCount, 0, (size_t)(count - g_BufferCount) * sizeof(IBuffer*));
    const int32_t id = g_BufferCount;
    g_BufferCount = count;
    return id;
}

int32_t CreateBuffer(int32_t, int32_t, int32_t)
{
    const int32_t id = AllocBuffer();
    if (id >= 0)
        g_Buffers[id] = new IBuffer();
    return id;
}

void FreeIBuffer(int32_t id)
{
    if (IBuffer* buffer = GetIBuffer(id)) {
        g_Buffers[id] = nullptr;
        delete buffer;
    }
}

int KZQSL_BUFFER_Write(int32_t id, int32_t type, RValue* value)
{
    IBuffer* buffer = GetIBuffer(id);
    if (!buffer) {
        Error_Show_Action("Illegal Buffer Index", false);
        return -1;
    }
    return buffer->Write((eBuffer_Type)type, value);
}
