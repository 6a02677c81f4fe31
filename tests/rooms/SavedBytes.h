// Saved records as a load meets them: the bytes written to a buffer, whole or cut short, in a
// fixed buffer of their own read from its start.
#pragma once

#include "containers/Buffer.h"

#include <cstring>
#include <memory>

// The first `size` bytes (all: -1) written to `written`, at position 0 of a new fixed buffer.
inline std::unique_ptr<IBuffer> SavedCopy(const IBuffer& written, int size = -1)
{
    const int n = size < 0 ? written.m_UsedSize : size;
    auto b = std::make_unique<Buffer_Standard>(n > 0 ? n : 1, eBuffer_Format_Fixed, 1);
    memcpy(b->m_pData, written.m_pData, (size_t)n);
    b->m_Size = n;
    return b;
}
