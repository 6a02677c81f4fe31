// Byte buffers: ranges as Base64 text, MD5 and SHA-1 digests, Base64 text decoded into a
// buffer, and the buffer file header read from Base64 text.
//
// NOTE: decoding copies only the bytes the text really decodes to, not the whole scratch block
// the decoder is given, so the bytes after them in the buffer are left as they were.

#include "containers/Buffer.h"

#include "core/Base64.h"
#include "core/MD5.h"
#include "core/MemoryManager.h"
#include "core/SHA1.h"

#include <cstdio>
#include <cstring>

namespace {

// Feeds the range to hash: a wrap buffer takes the offset modulo the size and wraps the range;
// other kinds clamp the offset and cut the range at the end. size < 0 means the whole buffer.
template <typename F> void ForEachChunk(const IBuffer* b, int offset, int size, F hash)
{
    if (b->m_Size <= 0)
        return;
    int64_t n = size < 0 ? b->m_Size : size;
    int64_t at;
    if (b->m_Type == eBuffer_Format_Wrap) {
        at = offset % b->m_Size;
        if (at < 0)
            at += b->m_Size;
    } else {
        at = offset < 0 ? 0 : (offset > b->m_Size - 1 ? b->m_Size - 1 : offset);
        if (n > b->m_Size - at)
            n = b->m_Size - at;
    }
    while (n > 0) {
        int64_t chunk = n < b->m_Size - at ? n : b->m_Size - at;
        hash(b->m_pData + at, (unsigned)chunk);
        n -= chunk;
        at = 0;
    }
}

void SetHex(RValue* out, const unsigned char* bytes, int count)
{
    char text[41];
    for (int i = 0; i < count; ++i)
        snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    text[2 * count] = 0;
    KZCreateString(out, text);
}

} // namespace

void IBuffer::Base64encode(RValue* out, int offset, int size)
{
    if (!ClampRange(&offset, &size)) {
        KZCreateString(out, "");
        return;
    }
    size_t capacity = 4 * (((size_t)size + 2) / 3) + 1;
    char* text = (char*)MemoryManager::Alloc(capacity, __FILE__, __LINE__, false);
    if (!text) {
        KZCreateString(out, "");
        return;
    }
    base64_encode(m_pData + offset, (size_t)size, text);
    KZAdoptString(out, text, (int32_t)strlen(text));
}

bool IBuffer::Base64decode(const char* text, int dstOffset, int size)
{
    if (!text)
        return false;
    size_t capacity = strlen(text) / 4 * 3 + 4;
    if (capacity > (size_t)INT32_MAX)
        return false;
    unsigned char* block = (unsigned char*)MemoryManager::Alloc(capacity, __FILE__, __LINE__, true);
    if (!block)
        return false;
    int decoded = (int)base64_decode(text, capacity, block, false);
    int count = size >= 0 && size < decoded ? size : decoded;
    if (count > 0)
        CopyMemoryToBuffer(this, block, decoded, 0, count, dstOffset, m_Type == eBuffer_Format_Grow || m_Size == 0,
                           m_Type == eBuffer_Format_Wrap, false);
    MemoryManager::Free(block);
    return true;
}

void IBuffer::MD5(RValue* out, int offset, int size)
{
    if (m_Size <= 0)
        return;
    MD5_CTX ctx;
    MD5Init(&ctx);
    ForEachChunk(this, offset, size, [&](const uint8_t* p, unsigned n) { MD5Update(&ctx, p, n); });
    MD5Final(&ctx);
    SetHex(out, ctx.digest, 16);
}

void IBuffer::SHA1(RValue* out, int offset, int size)
{
    SHA1Context ctx;
    SHA1Reset(&ctx);
    ForEachChunk(this, offset, size, [&](const uint8_t* p, unsigned n) { SHA1Input(&ctx, p, n); });
    SHA1Result(&ctx);
    char text[41];
    for (int i = 0; i < 5; ++i)
        snprintf(text + 8 * i, 9, "%08x", ctx.Intermediate_Hash[i]);
    KZCreateString(out, text);
}

bool IBuffer::GetBufferFileHeaderFromBase64(const char* text, BufferFileHeader* header)
{
    if (!text)
        return false;
    unsigned char block[sizeof(BufferFileHeader) + 1];
    if (base64_decode(text, sizeof block, block, false) < sizeof(BufferFileHeader))
        return false;
    memcpy(header, block, sizeof(BufferFileHeader));
    return memcmp(header->magic, "BUFF", 4) == 0 && header->version == 1;
}
