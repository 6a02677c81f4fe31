// Reading legacy scrambled data: a byte substitution table derived from an integer key (for the
// text of old-format scripts) and the self-describing scrambled sub-stream. Nothing in this
// program's data file is scrambled; the routines exist for old data only, and never touch bytes
// outside the stream's block.
#include "containers/Stream.h"

#include <cstring>
#include <utility>

namespace {

uint8_t s_table[256];
uint8_t s_inverse[256];

// Applies the inverse table to count bytes from start (count <= 0: to the end); with offsets,
// each byte's offset is also subtracted.
void Unscramble(CStream* stream, int start, int count, bool offsets)
{
    uint8_t* data = (uint8_t*)stream->GetMemory();
    const int size = stream->GetSize();
    if (!data || start >= size)
        return;
    if (start < 0)
        start = 0;
    const int end = (count <= 0 || count > size - start) ? size : start + count;
    for (int i = start; i < end; ++i) {
        uint8_t b = s_inverse[data[i]];
        if (offsets)
            b = (uint8_t)(b - i);
        data[i] = b;
    }
}

} // namespace

void SetKey(int key)
{
    for (int i = 0; i < 256; ++i)
        s_table[i] = (uint8_t)i;
    // A fixed number of key-dependent exchanges of neighbouring entries (entry 0 stays put).
    const uint32_t k = (uint32_t)key;
    const uint32_t step = k % 250 + 6;
    const uint32_t shift = k / 250;
    for (uint32_t i = 1; i <= 10000; ++i) {
        const uint32_t j = 1 + (i * step + shift) % 254;
        std::swap(s_table[j], s_table[j + 1]);
    }
    for (int i = 0; i < 256; ++i)
        s_inverse[s_table[i]] = (uint8_t)i;
}

void CStream::Decrypt(int key, int start, int count)
{
    SetKey(key);
    Unscramble(this, start, count, false);
}

void CStream::Decrypt2(int key, int start, int count)
{
    SetKey(key);
    Unscramble(this, start, count, true);
}

CStream* CStream::ReadEncryptedStream()
{
    const int32_t before = ReadInteger();
    const int32_t after = ReadInteger();
    if (before < 0 || after < 0 || before > Remaining() / 4)
        return nullptr;
    SetPosition(GetPosition() + (int64_t)before * 4);
    uint8_t table[256];
    if (Read(table, 256) != 256 || after > Remaining() / 4)
        return nullptr;
    SetPosition(GetPosition() + (int64_t)after * 4);
    if (Remaining() < 4)
        return nullptr;
    const int32_t length = ReadInteger();
    if (length < 0 || length > Remaining())
        return nullptr;

    auto* out = new CStream(0);
    if (length > 0 && out->Write((uint8_t*)GetMemory() + GetPosition(), length) != length) {
        delete out;
        return nullptr;
    }
    SetPosition(GetPosition() + length);

    uint8_t inverse[256] = {};
    for (int i = 0; i < 256; ++i)
        inverse[table[i]] = (uint8_t)i;
    uint8_t* b = (uint8_t*)out->GetMemory();
    // The chain runs from the back so each byte still sees its scrambled predecessor.
    for (int i = length - 1; i >= 1; --i)
        b[i] = (uint8_t)(inverse[b[i]] - i - b[i - 1]);
    for (int i = length - 1; i >= 0; --i) {
        int j = i - table[i & 255];
        if (j < 0)
            j = 0;
        std::swap(b[i], b[j]);
    }
    out->SetPosition(0);
    return out;
}
