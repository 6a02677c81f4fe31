// Byte buffers: the grow buffer the value serialiser writes into.
// TODO(issue 12): placeholder until byte buffers exist.

#include "containers/Buffer.h"

#include "core/ArgReaders.h"
#include "core/MemoryManager.h"

#include <cstring>

IBuffer::IBuffer() = default;

IBuffer::~IBuffer() { MemoryManager::Free(m_pData); }

bool IBuffer::Reserve(int32_t n)
{
    if ((int64_t)m_Position + n <= m_Size)
        return true;
    int64_t size = m_Size > 0 ? m_Size : (int64_t)m_Position + n;
    while (size < (int64_t)m_Position + n)
        size *= 2;
    if (size > INT32_MAX || !MemoryManager::SetLength((void**)&m_pData, (size_t)size, __FILE__, __LINE__))
        return false;
    memset(m_pData + m_Size, 0, (size_t)(size - m_Size));
    m_Size = (int32_t)size;
    return true;
}

int IBuffer::WriteBytes(const void* p, int32_t n)
{
    if (!Reserve(n))
        return -2;
    memcpy(m_pData + m_Position, p, (size_t)n);
    m_Position += n;
    if (m_UsedSize < m_Position)
        m_UsedSize = m_Position;
    return 0;
}

int IBuffer::Write(eBuffer_Type type, RValue* value)
{
    switch (type) {
    case eBuffer_S32: {
        int32_t i = KZGetInt32(value, 0);
        return WriteBytes(&i, 4);
    }
    case eBuffer_F64: {
        double d = KZGetReal(value, 0);
        return WriteBytes(&d, 8);
    }
    case eBuffer_U64: {
        int64_t i = KZGetInt64(value, 0);
        return WriteBytes(&i, 8);
    }
    case eBuffer_String: {
        const char* t = RV_Text(value);
        if (!t)
            return -1;
        return WriteBytes(t, (int32_t)strlen(t) + 1);
    }
    case eBuffer_Text: {
        const char* t = RV_Text(value);
        if (!t)
            return -1;
        return WriteBytes(t, (int32_t)strlen(t));
    }
    default:
        return -1;
    }
}

int IBuffer::Write(const char* text) { return WriteBytes(text ? text : "", (int32_t)strlen(text ? text : "") + 1); }

int IBuffer::Read(eBuffer_Type type, RValue* out)
{
    FREE_RValue(out);
    RV_SetReal(out, 0.0);
    int32_t n = type == eBuffer_S32 ? 4 : (type == eBuffer_F64 || type == eBuffer_U64) ? 8 : 0;
    if (type == eBuffer_String) {
        char* t = ReadString();
        if (!t) {
            out->val = -3.0;
            return -1;
        }
        KZCreateString(out, t);
        MemoryManager::Free(t);
        return 0;
    }
    if (n == 0)
        return -1;
    if (m_Position < 0 || (int64_t)m_Position + n > m_Size) {
        out->val = -3.0;
        return -1;
    }
    const uint8_t* p = m_pData + m_Position;
    m_Position += n;
    if (type == eBuffer_S32) {
        int32_t i;
        memcpy(&i, p, 4);
        out->val = i;
    } else if (type == eBuffer_F64) {
        memcpy(&out->val, p, 8);
    } else {
        int64_t i;
        memcpy(&i, p, 8);
        RV_SetInt64(out, i);
    }
    return 0;
}

char* IBuffer::ReadString()
{
    if (m_Position < 0 || m_Position >= m_UsedSize)
        return nullptr;
    const uint8_t* start = m_pData + m_Position;
    const void* end = memchr(start, 0, (size_t)(m_UsedSize - m_Position));
    if (!end)
        return nullptr;
    size_t len = (size_t)((const uint8_t*)end - start);
    char* copy = (char*)MemoryManager::Alloc(len + 1, __FILE__, __LINE__, false);
    if (!copy)
        return nullptr;
    memcpy(copy, start, len + 1);
    m_Position += (int32_t)len + 1;
    return copy;
}

int IBuffer::Read(void* memory, int size, int count)
{
    const int64_t wanted = (int64_t)size * count;
    if (!memory || size <= 0 || count <= 0 || m_Position < 0 || m_Position >= m_Size)
        return 0;
    const int32_t n = (int32_t)(wanted < m_Size - m_Position ? wanted : m_Size - m_Position);
    memcpy(memory, m_pData + m_Position, (size_t)n);
    m_Position += n;
    return n;
}

int IBuffer::Seek(int base, int offset)
{
    if (base == 0)
        m_Position = offset > 0 ? offset : 0;
    else if (base == 1)
        m_Position = m_Position + offset > 0 ? m_Position + offset : 0;
    else if (base == 2)
        m_Position = m_Size - (offset < 0 ? 0 : (offset > m_Size ? m_Size : offset));
    return m_Position;
}
