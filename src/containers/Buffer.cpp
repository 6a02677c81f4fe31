// Byte buffers: construction, the typed reads and writes with their alignment and wrap rules,
// Peek, Poke, Seek, Resize, the string helpers and the fast kind.
//
// Alignment: before each typed access the position moves to the next multiple of the alignment,
// measured with the wrap offset so that a wrap buffer whose size is not a multiple of the
// alignment keeps its aligned positions continuous across wraps. Every wrap computation is
// done arithmetically (never one size at a time) so a far position cannot stall the game, and
// a wrap buffer of size 0 never divides by zero.

#include "containers/Buffer.h"

#include "core/ArgReaders.h"
#include "core/MemoryManager.h"

#include <bit>
#include <climits>
#include <cstring>

// Moves typed values between RValues and a raw byte block. Write aligns the position, has
// Buffer_Encode turn the value into at most 8 bytes or a text pointer, then grows, wraps or
// refuses by the buffer's kind; Read takes the opposite path through Buffer_Decode. Peek and Poke
// use the same conversions at a given offset and leave the position alone. The position and the
// wrap offset belong together: code that folds one by the buffer size must adjust the other.
// Values are copied byte for byte, so the stored order is the host's, which must be little-endian.
static_assert(std::endian::native == std::endian::little, "buffers store little-endian values by copying");

namespace {

// The block for size bytes with room to align the data; null when it cannot be had.
uint8_t* AllocBlock(int64_t size, int alignment)
{
    // The sum is taken in 64 bits and must fit an int, so the callers can later compute size +
    // alignment as an int without overflow.
    if (size < 0 || size + alignment > INT32_MAX)
        return nullptr;
    return (uint8_t*)MemoryManager::Alloc((size_t)(size + alignment), __FILE__, __LINE__, true);
}

uint8_t* AlignUp(uint8_t* raw, int alignment)
{
    // Works for powers of two only, which GetPOW2Alignment ensures. With alignment 16, 0x1005
    // becomes 0x1010; the step is at most alignment - 1 bytes, which the padding from AllocBlock
    // covers.
    uintptr_t a = ((uintptr_t)raw + (uintptr_t)alignment - 1) & ~(uintptr_t)(alignment - 1);
    return (uint8_t*)a;
}

// x mod m in 0 .. m - 1 for any sign of x (m > 0).
int64_t PositiveMod(int64_t x, int64_t m)
{
    int64_t r = x % m;
    // The C++ remainder takes the sign of x: -3 % 10 is -3, lifted here to 7.
    return r < 0 ? r + m : r;
}

void SetNumber(RValue* out, double d)
{
    // The old value is released first, since out may hold a string that overwriting would leak.
    FREE_RValue(out);
    RV_SetReal(out, d);
}

} // namespace

// ---- Construction ----

IBuffer::IBuffer() { RV_Clear(&m_Temp); }

IBuffer::IBuffer(int size, eBuffer_Format kind, int alignment)
{
    RV_Clear(&m_Temp);
    m_Type = kind;
    m_Alignment = GetPOW2Alignment(alignment);
    // When this fails, the pointer, size and ownership members keep their initial values and the
    // object still exists, so a caller has to look at the result.
    m_pRawData = AllocBlock(size, m_Alignment);
    if (m_pRawData) {
        m_AllocSize = size + m_Alignment;
        m_pData = AlignUp(m_pRawData, m_Alignment);
        m_Size = size;
        m_OwnsMemory = true;
    }
    // A new block counts as used in full, not as empty.
    m_UsedSize = m_Size;
}

// Takes the caller's memory as it is: the data starts at its first byte and is not moved to an
// aligned address. With owns set, the destructor hands the pointer to MemoryManager::Free, so it
// must have come from that allocator. Null memory or a size of 0 or below gives a buffer of size
// 0.
IBuffer::IBuffer(void* memory, int size, eBuffer_Format kind, int alignment, bool owns)
{
    RV_Clear(&m_Temp);
    m_Type = kind;
    m_Alignment = GetPOW2Alignment(alignment);
    m_pRawData = (uint8_t*)memory;
    m_pData = (uint8_t*)memory;
    m_Size = memory && size > 0 ? size : 0;
    m_AllocSize = m_Size;
    m_OwnsMemory = owns;
    m_UsedSize = m_Size;
}

IBuffer::~IBuffer()
{
    FREE_RValue(&m_Temp);
    if (m_OwnsMemory)
        MemoryManager::Free(m_pRawData);
}

// Gives 0 for strings, texts and unknown types, which have no fixed size; Read and Peek use that 0
// to turn a type away.
int IBuffer::SizeOf(eBuffer_Type type)
{
    switch (type) {
    case eBuffer_U8:
    case eBuffer_S8:
    case eBuffer_Bool:
        return 1;
    case eBuffer_U16:
    case eBuffer_S16:
    case eBuffer_F16:
        return 2;
    case eBuffer_U32:
    case eBuffer_S32:
    case eBuffer_F32:
        return 4;
    case eBuffer_F64:
    case eBuffer_U64:
        return 8;
    default:
        return 0;
    }
}

// Rounds up to a power of two between 1 and 1024, so 3 gives 4 and 1000 gives 1024. AlignUp and
// AlignPosition build bit masks from the result and would compute wrong addresses with any other
// number.
int IBuffer::GetPOW2Alignment(int n)
{
    if (n < 2)
        return 1;
    if (n >= 1024)
        return 1024;
    return (int)std::bit_ceil((unsigned)n);
}

// ---- Encoding ----

int Buffer_Encode(eBuffer_Type type, RValue* value, uint8_t out[8], const char** text)
{
    // Returns the number of bytes to store, or -1 if the value cannot be stored. Scalars go to
    // out; for strings only text is set, so callers tell the two cases apart by whether text is
    // null.
    switch (type) {
    case eBuffer_U8:
    case eBuffer_S8:
        // Keeps the low 8 bits, so 300 is stored as 44 and -1 as 255.
        out[0] = (uint8_t)KZGetInt32(value, 0);
        return 1;
    case eBuffer_U16:
    case eBuffer_S16: {
        uint16_t v = (uint16_t)KZGetInt32(value, 0);
        memcpy(out, &v, 2);
        return 2;
    }
    case eBuffer_U32: {
        uint32_t v = KZGetUint32(value, 0);
        memcpy(out, &v, 4);
        return 4;
    }
    case eBuffer_S32: {
        int32_t v = KZGetInt32(value, 0);
        memcpy(out, &v, 4);
        return 4;
    }
    case eBuffer_F32: {
        float v = KZGetFloat(value, 0);
        memcpy(out, &v, 4);
        return 4;
    }
    case eBuffer_F64: {
        double v = KZGetReal(value, 0);
        memcpy(out, &v, 8);
        return 8;
    }
    case eBuffer_Bool:
        out[0] = KZGetBool(value, 0) ? 1 : 0;
        return 1;
    case eBuffer_U64: {
        int64_t v = KZGetInt64(value, 0);
        memcpy(out, &v, 8);
        return 8;
    }
    case eBuffer_String:
    case eBuffer_Text: {
        const char* t = KZGetString(value, 0);
        if (!t)
            return -1;
        // A string counts its terminating zero, a text does not: "abc" takes 4 bytes as a string
        // and 3 as a text.
        size_t len = strlen(t) + (type == eBuffer_String ? 1 : 0);
        if (len > (size_t)INT32_MAX)
            return -1;
        *text = t;
        // The pointer still belongs to the value, so the caller must copy the characters before
        // the value is freed or changed.
        return (int)len;
    }
    default: // f16 and unknown types
        return -1;
    }
}

bool Buffer_Decode(eBuffer_Type type, const uint8_t* b, RValue* out)
{
    double d;
    switch (type) {
    case eBuffer_U8:
    case eBuffer_Bool:
        d = b[0];
        break;
    case eBuffer_S8:
        // The cast brings the sign back: byte 200 reads as -56.
        d = (int8_t)b[0];
        break;
    case eBuffer_U16: {
        uint16_t v;
        memcpy(&v, b, 2);
        d = v;
        break;
    }
    case eBuffer_S16: {
        int16_t v;
        memcpy(&v, b, 2);
        d = v;
        break;
    }
    case eBuffer_U32: {
        uint32_t v;
        memcpy(&v, b, 4);
        d = v;
        break;
    }
    case eBuffer_S32: {
        int32_t v;
        memcpy(&v, b, 4);
        d = v;
        break;
    }
    case eBuffer_F32: {
        float v;
        memcpy(&v, b, 4);
        d = v;
        break;
    }
    case eBuffer_F64:
        memcpy(&d, b, 8);
        break;
    case eBuffer_U64: {
        // Handed on as a 64-bit integer, because a double holds whole numbers exactly only up to
        // 2^53.
        int64_t v;
        memcpy(&v, b, 8);
        FREE_RValue(out);
        RV_SetInt64(out, v);
        return true;
    }
    default:
        SetNumber(out, 0.0);
        return false;
    }
    SetNumber(out, d);
    return true;
}

// ---- Position helpers ----

bool IBuffer::AlignPosition()
{
    int64_t p = m_Position > 0 ? m_Position : 0;
    int64_t w = m_WrapOffset;
    int64_t a = m_Alignment;
    // Rounds up the position as it would be without wraps, then takes the offset off again. With
    // size 10, alignment 4, position 9 and offset 0 this gives 12, which the fold below turns into
    // position 2 and offset 2; 2 + 2 is still a multiple of 4.
    if (a > 1)
        p = ((p + w + a - 1) & ~(a - 1)) - w;
    if (m_Type == eBuffer_Format_Wrap && m_Size > 0 && p >= m_Size) {
        int64_t wraps = p / m_Size;
        p -= wraps * m_Size;
        // Only the offset modulo the alignment matters, so the lap count is reduced before the
        // multiplication, which keeps the product small.
        w = (w + (wraps % a) * m_Size) % a;
    }
    // Fails before either member is changed, so the old position stays valid.
    if (p > INT32_MAX)
        return false;
    m_Position = (int32_t)p;
    m_WrapOffset = (int32_t)w;
    return true;
}

void IBuffer::RaiseUsedSize(int64_t end)
{
    // The mark only rises here, and is capped at the size because wrapped writes pass an end
    // beyond it.
    if (end > m_UsedSize)
        m_UsedSize = (int32_t)(end < m_Size ? end : m_Size);
}

// Moves on by n bytes and folds the position as AlignPosition does, but without aligning. The
// caller must have a wrap buffer.
void IBuffer::AdvanceWrapped(int n)
{
    int64_t p = (int64_t)m_Position + n;
    if (m_Size > 0 && p >= m_Size) {
        int64_t wraps = p / m_Size;
        p -= wraps * m_Size;
        m_WrapOffset = (int32_t)((m_WrapOffset + (wraps % m_Alignment) * m_Size) % m_Alignment);
    }
    m_Position = (int32_t)p;
}

void IBuffer::WrapWrite(int offset, const uint8_t* bytes, int n)
{
    // Needs a size above 0 and an offset below it, otherwise a chunk would be empty and the loop
    // would not end. Later laps overwrite earlier ones: "abcdef" written at 0 into 4 bytes leaves
    // "efcd".
    while (n > 0) {
        int chunk = m_Size - offset < n ? m_Size - offset : n;
        memcpy(m_pData + offset, bytes, (size_t)chunk);
        bytes += chunk;
        n -= chunk;
        offset = 0;
    }
}

void IBuffer::WrapRead(int offset, uint8_t* bytes, int n)
{
    while (n > 0) {
        int chunk = m_Size - offset < n ? m_Size - offset : n;
        memcpy(bytes, m_pData + offset, (size_t)chunk);
        bytes += chunk;
        n -= chunk;
        offset = 0;
    }
}

bool IBuffer::ClampRange(int* offset, int* size) const
{
    int o = *offset;
    // An offset past the end moves to the last byte, not to the end: in 10 bytes, offset 12 with
    // size 5 becomes offset 9 with size 1. In an empty buffer the next test brings the resulting
    // -1 back to 0.
    if (o > m_Size - 1)
        o = m_Size - 1;
    if (o < 0)
        o = 0;
    // A negative size means everything from the offset on: in 10 bytes, offset 4 with size -1
    // gives size 6.
    int64_t s = *size < 0 ? m_Size : *size;
    if (o + s > m_Size)
        s = m_Size - o;
    *offset = o;
    *size = (int)(s > 0 ? s : 0);
    return *size > 0;
}

// ---- Typed access ----

int IBuffer::Write(eBuffer_Type type, RValue* value)
{
    // Aligning comes first and stays in effect even if the write is then refused.
    if (!AlignPosition())
        return -2;
    // A wrap buffer with a size has already been folded below its end, so this stops full fixed
    // buffers and wrap buffers of size 0.
    if (m_Position >= m_Size && m_Type != eBuffer_Format_Grow)
        return -2;
    uint8_t scalar[8];
    const char* text = nullptr;
    int n = Buffer_Encode(type, value, scalar, &text);
    if (n < 0)
        return -1;
    const int64_t end = (int64_t)m_Position + n;
    if (end > m_Size) {
        if (m_Type == eBuffer_Format_Grow) {
            int64_t size = m_Size;
            if (size == 0)
                size = end;
            // Doubling keeps repeated small writes from copying the block each time: size 16 with
            // an end of 40 grows to 64. Near the int limit the exact end is used instead, and an
            // end beyond the limit is passed as -1, which Resize refuses.
            while (size < end)
                size *= 2;
            if (size > INT32_MAX - m_Alignment)
                size = end;
            if (!Resize((int)(size <= INT32_MAX ? size : -1)))
                return -2;
        } else if (m_Type == eBuffer_Format_Wrap && m_Size > 0) {
            if (text) {
                // A text longer than the buffer keeps only what the last lap leaves.
                WrapWrite(m_Position, (const uint8_t*)text, n - (type == eBuffer_String ? 1 : 0));
                AdvanceWrapped(n - (type == eBuffer_String ? 1 : 0));
                if (type == eBuffer_String) {
                    // The advance has already folded the position, so the zero lands at index 0
                    // when the text ended exactly on the last byte.
                    m_pData[m_Position] = 0;
                    AdvanceWrapped(1);
                }
            } else {
                WrapWrite(m_Position, scalar, n);
                AdvanceWrapped(n);
            }
            m_UsedSize = m_Size;
            return 0;
        } else {
            return -2;
        }
    }
    // Taken only now, because growing replaces the block and the old data pointer would dangle.
    uint8_t* dst = m_pData + m_Position;
    if (text) {
        size_t len = strlen(text);
        memcpy(dst, text, len);
        if (type == eBuffer_String)
            dst[len] = 0;
    } else {
        memcpy(dst, scalar, (size_t)n);
    }
    m_Position = (int32_t)end;
    RaiseUsedSize(end);
    return 0;
}

int IBuffer::Read(eBuffer_Type type, RValue* out)
{
    // Releases what out held and makes it a real, so the failure paths can set val directly.
    SetNumber(out, 0.0);
    if (!AlignPosition() || m_Position >= m_Size) {
        out->val = -3.0;
        return -1;
    }
    if (type == eBuffer_String || type == eBuffer_Text) {
        const uint8_t* start = m_pData + m_Position;
        // The search for the zero stops at the used size, so a string without a terminator ends
        // there rather than running into unused bytes.
        int32_t limit = m_UsedSize > m_Position ? m_UsedSize - m_Position : 0;
        const void* zero = limit > 0 ? memchr(start, 0, (size_t)limit) : nullptr;
        int32_t len = zero ? (int32_t)((const uint8_t*)zero - start) : limit;
        char* block = (char*)MemoryManager::Alloc((size_t)len + 1, __FILE__, __LINE__, false);
        if (!block) {
            out->val = -3.0;
            return -1;
        }
        memcpy(block, start, (size_t)len);
        block[len] = 0;
        KZAdoptString(out, block, len);
        // Steps over the characters and one byte more, saturating at the int limit. The position
        // may end up past the size; the next AlignPosition folds it in a wrap buffer, and in the
        // other kinds the next Read fails.
        m_Position += len + 1 > INT32_MAX - m_Position ? INT32_MAX - m_Position : len + 1;
        return 0;
    }
    const int n = SizeOf(type);
    if (n == 0)
        return -1;
    uint8_t bytes[8];
    if ((int64_t)m_Position + n > m_Size) {
        if (m_Type != eBuffer_Format_Wrap) {
            out->val = -3.0;
            return -1;
        }
        WrapRead(m_Position, bytes, n);
        AdvanceWrapped(n);
    } else {
        memcpy(bytes, m_pData + m_Position, (size_t)n);
        m_Position += n;
    }
    return Buffer_Decode(type, bytes, out) ? 0 : -1;
}

void IBuffer::Peek(int offset, eBuffer_Type type, RValue* out)
{
    const int n = SizeOf(type);
    if (n == 0 || type == eBuffer_F16 || type == eBuffer_U64) {
        SetNumber(out, 0.0);
        return;
    }
    // Leaves out untouched, as does a range past the end below, so the caller's earlier value
    // remains. The size test also protects the modulo.
    if (offset < 0 || m_Size == 0)
        return;
    uint8_t bytes[8];
    if (m_Type == eBuffer_Format_Wrap) {
        WrapRead((int)(offset % m_Size), bytes, n);
    } else {
        if ((int64_t)offset + n > m_Size)
            return;
        memcpy(bytes, m_pData + offset, (size_t)n);
    }
    Buffer_Decode(type, bytes, out);
}

void IBuffer::Poke(int offset, eBuffer_Type type, RValue* value)
{
    // Poke does not grow a buffer of any kind: outside a wrap buffer, a value that does not fit
    // entirely is dropped.
    if (offset < 0 || m_Size == 0)
        return;
    uint8_t scalar[8];
    const char* text = nullptr;
    int n = Buffer_Encode(type, value, scalar, &text);
    if (n < 0)
        return;
    const uint8_t* bytes = text ? (const uint8_t*)text : scalar;
    if (m_Type == eBuffer_Format_Wrap) {
        int start = (int)(offset % m_Size);
        if (text && type == eBuffer_String) {
            WrapWrite(start, bytes, n - 1);
            // The terminator's place is folded separately: in 8 bytes, "abc" at offset 6 fills 6,
            // 7 and 0, and the zero goes to (6 + 3) % 8 = 1.
            m_pData[(start + (int64_t)n - 1) % m_Size] = 0;
        } else {
            WrapWrite(start, bytes, n);
        }
        RaiseUsedSize(start + (int64_t)n);
        return;
    }
    if ((int64_t)offset + n > m_Size)
        return;
    if (text && type == eBuffer_String) {
        memcpy(m_pData + offset, bytes, (size_t)n - 1);
        m_pData[offset + n - 1] = 0;
    } else {
        memcpy(m_pData + offset, bytes, (size_t)n);
    }
    RaiseUsedSize((int64_t)offset + n);
}

// Base 0 counts from the start, 1 from the current position and 2 back from the end; another base
// changes nothing. Returns the resulting position, which bases 0 and 1 may leave past the end.
int IBuffer::Seek(int base, int offset)
{
    switch (base) {
    case 0:
        m_Position = offset > 0 ? offset : 0;
        m_WrapOffset = 0;
        break;
    case 1: {
        int64_t p = (int64_t)m_Position + offset;
        if (m_Type == eBuffer_Format_Wrap && m_Size > 0) {
            const int64_t a = m_Alignment;
            if (p < 0) {
                // Each lap back adds the size and takes size mod alignment off the wrap offset.
                int64_t laps = (-p + m_Size - 1) / m_Size;
                p += laps * m_Size;
                // Undoes the forward fold: with size 10, alignment 4, position 2 and wrap offset
                // 2, seeking by -5 gives -3, so one lap back makes position 7 and offset 0.
                m_WrapOffset = (int32_t)PositiveMod(m_WrapOffset - (laps % a) * (m_Size % a), a);
            } else if (p >= m_Size) {
                int64_t laps = p / m_Size;
                p -= laps * m_Size;
                m_WrapOffset = (int32_t)((m_WrapOffset + (laps % a) * m_Size) % a);
            }
        } else if (p < 0) {
            p = 0;
        }
        m_Position = (int32_t)(p < INT32_MAX ? p : INT32_MAX);
        break;
    }
    case 2: {
        // In a buffer of 10 bytes an offset of 3 gives position 7; a negative offset is taken as
        // 0, the end itself.
        int o = offset < 0 ? 0 : (offset > m_Size ? m_Size : offset);
        m_Position = m_Size - o;
        m_WrapOffset = 0;
        break;
    }
    default:
        break;
    }
    return m_Position;
}

bool IBuffer::Resize(int size)
{
    if (size < 0)
        return false;
    // The new block is obtained before the old one is touched, so a failure leaves the buffer as
    // it was.
    uint8_t* raw = AllocBlock(size, m_Alignment);
    if (!raw)
        return false;
    uint8_t* data = AlignUp(raw, m_Alignment);
    int keep = m_Size < size ? m_Size : size;
    if (keep > 0)
        memcpy(data, m_pData, (size_t)keep);
    // Borrowed memory is left to its owner; from here on the buffer owns its new block.
    if (m_OwnsMemory)
        MemoryManager::Free(m_pRawData);
    m_pRawData = raw;
    m_AllocSize = size + m_Alignment;
    m_pData = data;
    m_Size = size;
    m_OwnsMemory = true;
    // A position the new size no longer covers restarts at 0, and the wrap offset is cleared with
    // it.
    if (m_Position >= size) {
        m_Position = 0;
        m_WrapOffset = 0;
    }
    int64_t used = m_UsedSize > m_Position ? m_UsedSize : m_Position;
    m_UsedSize = (int32_t)(used < size ? used : size);
    return true;
}

// ---- Strings ----

int IBuffer::Write(const char* text)
{
    // NOTE: not through m_Temp: text may be the scratch value's own string, which making a new
    // string there would free before it is copied.
    RValue v;
    RV_Clear(&v);
    // Null is written like an empty string, as a single zero byte.
    KZCreateString(&v, text ? text : "");
    int r = Write(eBuffer_String, &v);
    FREE_RValue(&v);
    return r;
}

char* IBuffer::ReadString()
{
    char* copy = nullptr;
    if (Read(eBuffer_String, &m_Temp) == 0) {
        const char* t = RV_Text(&m_Temp);
        // The caller gets a copy because the scratch value's string is freed before returning.
        // Null means the read failed; an empty string still yields a copy.
        copy = KZStrDup(t ? t : "");
    }
    FREE_RValue(&m_Temp);
    return copy;
}

// ---- The fast kind ----

int Buffer_Fast::Write(eBuffer_Type type, RValue* value)
{
    // This kind handles single unsigned bytes only and skips alignment, wrapping, growth and the
    // used size; -4 marks another type and -2 a position outside the data.
    if (type != eBuffer_U8)
        return -4;
    if (m_Position < 0 || m_Position >= m_Size)
        return -2;
    m_pData[m_Position++] = (uint8_t)KZGetInt32(value, 0);
    return 0;
}

int Buffer_Fast::Read(eBuffer_Type type, RValue* out)
{
    SetNumber(out, 0.0);
    if (type != eBuffer_U8)
        return -4;
    if (m_Position < 0 || m_Position >= m_Size)
        return -2;
    out->val = m_pData[m_Position++];
    return 0;
}

void Buffer_Fast::Peek(int offset, eBuffer_Type type, RValue* out)
{
    // Unlike the general Peek, out is always reset, so a wrong type or offset reads as 0.
    SetNumber(out, 0.0);
    if (type == eBuffer_U8 && offset >= 0 && offset < m_Size)
        out->val = m_pData[offset];
}

void Buffer_Fast::Poke(int offset, eBuffer_Type type, RValue* value)
{
    if (type == eBuffer_U8 && offset >= 0 && offset < m_Size)
        m_pData[offset] = (uint8_t)KZGetInt32(value, 0);
}
