// The byte ring that carries captured audio from the capture callback to the game thread.
// Only the writer moves the write position and only the reader the read position, so the count
// computed between the two locks of Write and Read can only grow before the copy.
#include "core/RingBuffer.h"

#include "core/MemoryManager.h"
#include "core/Mutex.h"

#include <cstring>

// Passes bytes between two threads through a fixed circular block, with both positions guarded by
// one mutex. Write and Read mirror each other: each takes a count under the lock, clips the
// request to it, then locks again to copy and advance its own position. Fill levels are derived
// from the positions on demand, so no separate counter has to be kept in step.
KZRingBuffer::KZRingBuffer(uint32_t size)
    : m_pLock(new Mutex("KZRingBuffer")), m_pData(nullptr), m_size(0), m_readPos(0), m_writePos(0)
{
    m_pData = static_cast<uint8_t*>(KZ_ALLOC(size, true));
    // When the allocation fails m_size stays 0, which makes both counts 0, so Write and Read
    // return before touching m_pData or dividing by m_size.
    if (m_pData)
        m_size = size;
}

KZRingBuffer::~KZRingBuffer()
{
    MemoryManager::Free(m_pData);
    delete m_pLock;
}

static uint32_t UsedCount(uint32_t read, uint32_t write, uint32_t size)
{
    // Adding size keeps the difference from dropping below zero after the writer wraps: read 6,
    // write 2, size 8 gives 4.
    return size == 0 ? 0 : (write - read + size) % size;
}

static uint32_t FreeCount(uint32_t read, uint32_t write, uint32_t size)
{
    // One byte stays unused so that a full ring differs from an empty one: with size 8, read 3 and
    // write 2 give 0.
    return size == 0 ? 0 : (read - write + size - 1) % size;
}

uint32_t KZRingBuffer::LengthUsed()
{
    m_pLock->Lock();
    uint32_t n = UsedCount(m_readPos, m_writePos, m_size);
    m_pLock->Unlock();
    return n;
}

uint32_t KZRingBuffer::LengthFree()
{
    m_pLock->Lock();
    uint32_t n = FreeCount(m_readPos, m_writePos, m_size);
    m_pLock->Unlock();
    return n;
}

int KZRingBuffer::Write(const void* src, int n)
{
    if (n <= 0 || !src)
        return 0;
    m_pLock->Lock();
    uint32_t room = FreeCount(m_readPos, m_writePos, m_size);
    m_pLock->Unlock();
    uint32_t count = (uint32_t)n < room ? (uint32_t)n : room;
    if (count == 0)
        return 0;

    m_pLock->Lock();
    const uint8_t* from = static_cast<const uint8_t*>(src);
    uint32_t toEnd = m_size - m_writePos;
    // With size 8, write position 6 and count 5, 2 bytes go at the end and 3 at the start.
    if (toEnd < count) {
        memcpy(m_pData + m_writePos, from, toEnd);
        memcpy(m_pData, from + toEnd, count - toEnd);
    } else {
        memcpy(m_pData + m_writePos, from, count);
    }
    m_writePos = (m_writePos + count) % m_size;
    m_pLock->Unlock();
    return (int)count;
}

int KZRingBuffer::Read(void* dst, int n)
{
    if (n <= 0 || !dst)
        return 0;
    m_pLock->Lock();
    uint32_t avail = UsedCount(m_readPos, m_writePos, m_size);
    m_pLock->Unlock();
    uint32_t count = (uint32_t)n < avail ? (uint32_t)n : avail;
    if (count == 0)
        return 0;

    m_pLock->Lock();
    uint8_t* to = static_cast<uint8_t*>(dst);
    uint32_t toEnd = m_size - m_readPos;
    if (toEnd < count) {
        memcpy(to, m_pData + m_readPos, toEnd);
        memcpy(to + toEnd, m_pData, count - toEnd);
    } else {
        memcpy(to, m_pData + m_readPos, count);
    }
    // A read ending exactly at the block's end takes the single copy, and the modulo returns the
    // position to 0.
    m_readPos = (m_readPos + count) % m_size;
    m_pLock->Unlock();
    return (int)count;
}
