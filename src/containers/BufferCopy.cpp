// Byte buffers: block copies between buffers and memory, Fill, the raw byte reads and writes,
// and saving and loading ranges through the file layer.
//
// Every range is normalised once at the start of an operation (offsets clamped or taken
// modulo the size, counts cut at the ends), so the copies themselves never leave a block.
// Counts that would only overwrite the same bytes again in a wrapping target are skipped
// ahead arithmetically: the result is the same and a huge count cannot stall the game.

#include "containers/Buffer.h"
#include "containers/FileAccess.h"

#include "core/MemoryManager.h"

#include <climits>
#include <cstring>

namespace {

// C++ lets % take the sign of the dividend, so a negative remainder is lifted by one m:
// PositiveMod(-3, 10) gives 7. m must be positive.
int64_t PositiveMod(int64_t x, int64_t m)
{
    int64_t r = x % m;
    return r < 0 ? r + m : r;
}

// The start and count of a copy out of a source of the given length: a wrapping source takes the
// start modulo its length, any other clamps the start into it and cuts the count at its end.
void SourceRange(int sourceLength, int srcOffset, int count, bool srcWrap, int64_t* start, int64_t* n)
{
    *n = count < 0 ? sourceLength : count;
    // The count stays uncut here, because a wrapping source may be read for several laps.
    if (srcWrap) {
        *start = PositiveMod(srcOffset, sourceLength);
        return;
    }
    *start = srcOffset < 0 ? 0 : (srcOffset > sourceLength - 1 ? sourceLength - 1 : srcOffset);
    // With length 10, offset 8 and count 5, only 2 bytes remain. An offset of 50 is clamped to 9
    // and still yields one byte.
    if (*n > sourceLength - *start)
        *n = sourceLength - *start;
}

bool IsUrl(const char* name) { return strncmp(name, "http://", 7) == 0 || strncmp(name, "https://", 8) == 0; }

// The whole file from the save area, else from the bundle; null when neither has it.
uint8_t* ReadAnyFile(const char* name, int* length)
{
    *length = 0;
    if (!name || IsUrl(name))
        return nullptr;
    // The block passes to the caller, who releases it with MemoryManager::Free.
    return (uint8_t*)File_ReadSaveOrBundle(name, length);
}

} // namespace

// Both ranges are normalised first, then copied in one move or, if either side wraps, in chunks. A
// wrapping target reports an end in 0 .. targetLength - 1, so a copy finishing exactly at the end
// returns 0, where a plain target returns targetLength.
int IBuffer::CopyMemoryToMemory(uint8_t* target, int targetLength, const uint8_t* source, int sourceLength, int srcOffset,
                                int count, int dstOffset, bool dstWrap, bool srcWrap)
{
    if (!target || !source || sourceLength <= 0 || targetLength <= 0)
        return -1;
    int64_t s, n;
    SourceRange(sourceLength, srcOffset, count, srcWrap, &s, &n);
    int64_t d = dstOffset < 0 ? 0 : dstOffset;
    if (dstWrap) {
        d = PositiveMod(d, targetLength);
        // With a target of 10, d = 3 and n = 25, skip is 15, so d becomes 8 and 10 bytes are
        // copied. The end is again 8, the same as (3 + 25) % 10, so callers see the position a
        // full copy would have reached.
        if (n > targetLength) {
            // Only the last lap over the target survives.
            int64_t skip = n - targetLength;
            s = srcWrap ? (s + skip) % sourceLength : s + skip;
            d = (d + skip) % targetLength;
            n = targetLength;
        }
    } else {
        if (d >= targetLength)
            return -1;
        if (n > targetLength - d)
            n = targetLength - d;
    }
    if (!dstWrap && !srcWrap) {
        // memmove, because a buffer may be copied onto itself and the two ranges may then overlap.
        if (n > 0)
            memmove(target + d, source + s, (size_t)n);
        return (int)(d + n);
    }
    // Each pass runs to the nearest end of a wrapping side, then that side restarts at 0, so no
    // chunk crosses the end of a block.
    while (n > 0) {
        int64_t chunk = n;
        if (srcWrap && chunk > sourceLength - s)
            chunk = sourceLength - s;
        if (dstWrap && chunk > targetLength - d)
            chunk = targetLength - d;
        memmove(target + d, source + s, (size_t)chunk);
        n -= chunk;
        s += chunk;
        d += chunk;
        if (srcWrap && s == sourceLength)
            s = 0;
        if (dstWrap && d == targetLength)
            d = 0;
    }
    return (int)d;
}

int IBuffer::CopyMemoryToBuffer(IBuffer* target, const uint8_t* source, int sourceLength, int srcOffset, int count,
                                int dstOffset, bool grow, bool dstWrap, bool srcWrap)
{
    if (!target || !source || sourceLength <= 0)
        return -1;
    int64_t s, n;
    SourceRange(sourceLength, srcOffset, count, srcWrap, &s, &n);
    int64_t d = dstOffset < 0 ? 0 : dstOffset;
    uint8_t* copy = nullptr;
    if (grow) {
        if (d + n > INT32_MAX)
            return -1;
        if (target->m_Size < d + n) {
            // NOTE: a source inside the target's own block would be freed by the resize.
            const uint8_t* old = target->m_pData;
            if (old && source >= old && source < old + target->m_Size) {
                // The whole source is duplicated, not just the range, so that s remains a valid
                // offset into it.
                copy = (uint8_t*)MemoryManager::Alloc((size_t)sourceLength, __FILE__, __LINE__, false);
                if (!copy)
                    return -1;
                memcpy(copy, source, (size_t)sourceLength);
                source = copy;
            }
            if (!target->Resize((int)(d + n))) {
                MemoryManager::Free(copy);
                return -1;
            }
        }
        // The block now reaches at least d + n, so the range fits in a straight line. This matters
        // for an empty wrap buffer that Copy has just grown.
        dstWrap = false;
    } else if (target->m_Size == 0) {
        return -1;
    } else if (!dstWrap && d >= target->m_Size) {
        return -1;
    }
    // s and n are already normalised, so the second SourceRange inside the call leaves them
    // unchanged.
    int end = CopyMemoryToMemory(target->m_pData, target->m_Size, source, sourceLength, (int)s, (int)n, (int)d, dstWrap,
                                 srcWrap);
    MemoryManager::Free(copy);
    if (end < 0)
        return -1;
    // After a wrap, end is a small offset and would understate the high-water mark. With size 10,
    // d = 8 and n = 5, end is 3 although the last byte was written, so the whole buffer counts as
    // used.
    if (dstWrap && d % target->m_Size + n >= target->m_Size)
        target->m_UsedSize = target->m_Size;
    else
        target->RaiseUsedSize(end);
    return end;
}

void IBuffer::Copy(int srcOffset, int size, IBuffer* target, int dstOffset)
{
    if (!target)
        return;
    // An empty target is grown whatever its kind, since it has no room to clamp or wrap into. A
    // target of another kind that already has a size keeps it.
    bool grow = target->m_Type == eBuffer_Format_Grow || target->m_Size == 0;
    CopyMemoryToBuffer(target, m_pData, m_Size, srcOffset, size, dstOffset, grow, target->m_Type == eBuffer_Format_Wrap,
                       m_Type == eBuffer_Format_Wrap);
}

void IBuffer::Fill(int offset, int size, eBuffer_Type type, RValue* value, int stride, bool zeroGaps)
{
    if (m_Size == 0)
        return;
    uint8_t scalar[8];
    const char* text = nullptr;
    const int n = Buffer_Encode(type, value, scalar, &text);
    // Zero must stop here as well as -1: with stride <= 0 a copy of no bytes would never advance
    // the loop below.
    if (n <= 0)
        return;
    const bool wrap = m_Type == eBuffer_Format_Wrap;
    int64_t start = offset;
    int64_t length = size < 0 ? m_Size : size;
    // From here on, positions of a wrap buffer run on past m_Size and are reduced only when memory
    // is touched. With size 16, start 12 and a full lap, end is 28.
    if (wrap) {
        // A range longer than the buffer is cut to one lap.
        start = PositiveMod(start, m_Size);
        if (length > m_Size)
            length = m_Size;
    } else {
        if (start < 0 || start >= m_Size)
            return;
        if (length > m_Size - start)
            length = m_Size - start;
    }
    const int64_t end = start + length;
    // The value's bytes: a string's text and terminator, or the scalar encoding.
    uint8_t* pattern = scalar;
    uint8_t* owned = nullptr;
    if (text) {
        owned = (uint8_t*)MemoryManager::Alloc((size_t)n, __FILE__, __LINE__, true);
        if (!owned)
            return;
        memcpy(owned, text, strlen(text) < (size_t)n ? strlen(text) : (size_t)n);
        pattern = owned;
    }
    auto put = [&](int64_t at, const uint8_t* bytes, int64_t count) {
        if (wrap)
            WrapWrite((int)(at % m_Size), bytes, (int)count);
        else
            memcpy(m_pData + at, bytes, (size_t)count);
    };
    // Clears [from, to) in pieces that stop at the physical end of the block; an empty range does
    // nothing.
    auto zero = [&](int64_t from, int64_t to) {
        for (int64_t at = from; at < to;) {
            int64_t i = wrap ? at % m_Size : at;
            int64_t chunk = to - at < m_Size - i ? to - at : m_Size - i;
            memset(m_pData + i, 0, (size_t)chunk);
            at += chunk;
        }
    };
    const int64_t a = m_Alignment;
    // A stride shorter than the value cuts each copy to stride bytes, so neighbouring copies never
    // overlap: a u32 with stride 2 repeats its first two bytes.
    const int64_t each = stride > 0 && stride < n ? stride : n;
    int64_t pos = start;    // end of what has been written so far
    int64_t next = start;   // where the next copy may start
    for (;;) {
        // Rounding up works because the alignment is a power of two. With alignment 4 and a
        // one-byte value, copies land at 0, 4 and 8. A positive stride ignores the alignment.
        int64_t at = stride > 0 ? next : (next + a - 1) & ~(a - 1);
        // A copy that does not fit whole is not started. Four-byte values over 10 bytes at
        // alignment 1 land at 0 and 4, and bytes 8 and 9 are left for the zeroGaps step.
        if (at + each > end)
            break;
        if (zeroGaps)
            zero(pos, at);
        put(at, pattern, each);
        pos = at + each;
        next = stride > 0 ? next + stride : pos;
    }
    // The cleared tail counts as written, so the used size then reaches the end of the range
    // instead of the end of the last copy.
    if (zeroGaps) {
        zero(pos, end);
        pos = end;
    }
    MemoryManager::Free(owned);
    if (wrap && pos > m_Size)
        m_UsedSize = m_Size;
    else
        RaiseUsedSize(pos);
}

int IBuffer::Write(const void* memory, int size, int count)
{
    // Multiplied in 64 bits, so that a product too large for int is caught by the check below
    // instead of overflowing.
    int64_t bytes = (int64_t)size * count;
    if (!memory || size <= 0 || count <= 0 || bytes > INT32_MAX)
        return 0;
    int64_t pos = m_Position > 0 ? m_Position : 0;
    if (m_Type == eBuffer_Format_Grow) {
        // Grows to exactly the bytes needed. If that fails, nothing is written and the position
        // stays.
        if (pos + bytes > m_Size && (pos + bytes > INT32_MAX || !Resize((int)(pos + bytes))))
            return 0;
    } else if (m_Type == eBuffer_Format_Wrap) {
        if (m_Size == 0)
            return 0;
        int64_t start = pos % m_Size;
        int end = CopyMemoryToMemory(m_pData, m_Size, (const uint8_t*)memory, (int)bytes, 0, (int)bytes, (int)start, true,
                                     false);
        // With size 8, position 6 and 5 bytes, 6 + 5 passes the end: the used size becomes 8, the
        // position 3, and the result is 5. The result counts all bytes taken, even those
        // overwritten by a later lap.
        if (start + bytes >= m_Size)
            m_UsedSize = m_Size;
        else
            RaiseUsedSize(end);
        m_Position = end;
        return (int)bytes;
    } else {
        if (pos >= m_Size)
            return 0;
        // Raw writes are cut to the room left rather than refused: size 10 at position 8 accepts 2
        // of 4 bytes.
        if (bytes > m_Size - pos)
            bytes = m_Size - pos;
    }
    memcpy(m_pData + pos, memory, (size_t)bytes);
    m_Position = (int32_t)(pos + bytes);
    RaiseUsedSize(pos + bytes);
    return (int)bytes;
}

int IBuffer::Read(void* memory, int size, int count)
{
    int64_t bytes = (int64_t)size * count;
    if (!memory || size <= 0 || count <= 0 || bytes > INT32_MAX || m_Size == 0)
        return 0;
    int64_t pos = m_Position > 0 ? m_Position : 0;
    if (m_Type == eBuffer_Format_Wrap) {
        // A wrap buffer fills the whole request, repeating its content if needed. With size 4 and
        // position 3, six bytes come from offsets 3, 0, 1, 2, 3, 0 and the position becomes 1.
        CopyMemoryToMemory((uint8_t*)memory, (int)bytes, m_pData, m_Size, (int)(pos % m_Size), (int)bytes, 0, false, true);
        m_Position = (int32_t)((pos % m_Size + bytes) % m_Size);
        return (int)bytes;
    }
    if (pos >= m_Size)
        return 0;
    // The limit is the size, not the used size, so bytes that were never written can be read.
    if (bytes > m_Size - pos)
        bytes = m_Size - pos;
    memcpy(memory, m_pData + pos, (size_t)bytes);
    m_Position = (int32_t)(pos + bytes);
    return (int)bytes;
}

bool IBuffer::SaveToFileInMemory(uint8_t** block, int* length, int offset, int size, bool wrap)
{
    *block = nullptr;
    *length = 0;
    int64_t start = offset;
    int64_t n = size;
    if (wrap && m_Size > 0) {
        start = PositiveMod(start, m_Size);
        // At most one lap is saved, so no byte appears twice in the block.
        if (n < 0 || n > m_Size)
            n = m_Size;
    } else {
        int o = offset, s = size;
        if (!ClampRange(&o, &s))
            return false;
        start = o;
        n = s;
    }
    if (n <= 0)
        return false;
    uint8_t* copy = (uint8_t*)MemoryManager::Alloc((size_t)n, __FILE__, __LINE__, false);
    if (!copy)
        return false;
    // The block is exactly n bytes long, so the copy fills it completely. With wrap set, a range
    // crossing the end is laid out in one straight run.
    CopyMemoryToMemory(copy, (int)n, m_pData, m_Size, (int)start, (int)n, 0, false, wrap);
    *block = copy;
    *length = (int)n;
    return true;
}

bool IBuffer::LoadFromFileInMemory(const uint8_t* block, int length, int srcOffset, int size, int dstOffset)
{
    if (!block)
        return false;
    CopyMemoryToBuffer(this, block, length, srcOffset, size, dstOffset, m_Type == eBuffer_Format_Grow || m_Size == 0,
                       m_Type == eBuffer_Format_Wrap, false);
    // True means that a block was given, not how many bytes were stored.
    return true;
}

bool IBuffer::Save(const char* name, int offset, int size)
{
    if (!name)
        return false;
    uint8_t* block;
    int length;
    // An empty range leaves block null and length 0, which writes an empty file. Wrapping is off,
    // so even a wrap buffer's range stops at its end.
    SaveToFileInMemory(&block, &length, offset, size, false);
    bool ok = File_Write(name, block ? (const char*)block : "", length);
    MemoryManager::Free(block);
    return ok;
}

bool IBuffer::Load(const char* name, int srcOffset, int size, int dstOffset)
{
    int length;
    uint8_t* block = ReadAnyFile(name, &length);
    if (!block)
        return false;
    LoadFromFileInMemory(block, length, srcOffset, size, dstOffset);
    MemoryManager::Free(block);
    return true;
}

bool IBuffer::GetBufferFileHeader(const char* name, BufferFileHeader* header)
{
    int length;
    uint8_t* block = ReadAnyFile(name, &length);
    if (!block)
        return false;
    // A file shorter than the header leaves *header untouched, and the ok test on return keeps its
    // fields from being examined.
    bool ok = length >= (int)sizeof(BufferFileHeader);
    if (ok)
        memcpy(header, block, sizeof(BufferFileHeader));
    MemoryManager::Free(block);
    return ok && memcmp(header->magic, "BUFF", 4) == 0 && header->version == 1;
}
