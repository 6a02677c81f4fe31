// A byte ring with its own lock: one writer thread and one reader thread.
#pragma once

#include <cstdint>

class Mutex;

// Holds at most size - 1 bytes: read == write means empty.
class KZRingBuffer {
public:
    // A zero-filled ring of size bytes from the memory manager (empty when that fails).
    explicit KZRingBuffer(uint32_t size);
    ~KZRingBuffer();
    KZRingBuffer(const KZRingBuffer&) = delete;
    KZRingBuffer& operator=(const KZRingBuffer&) = delete;

    // Bytes waiting to be read.
    uint32_t LengthUsed();
    // Bytes that can still be written.
    uint32_t LengthFree();
    // Copies min(n, free) bytes in, wrapping at the end; returns the count (the rest is dropped).
    int Write(const void* src, int n);
    // Copies min(n, used) bytes out, wrapping at the end; returns the count.
    int Read(void* dst, int n);

    Mutex* m_pLock;
    uint8_t* m_pData;
    uint32_t m_size;
    uint32_t m_readPos;
    uint32_t m_writePos;
};
