// The little-endian memory stream. Resource loaders read their records from it and the ds
// containers build their hex text forms with it, so every read is bounded by the block: an item
// that does not fit yields 0, a count never makes a read run past the end, and a seek stays
// inside the block. A view (data owned by someone else) is copied before it would grow, so the
// stream never reallocates or frees memory that is not its own.
#include "containers/Stream.h"

#include "containers/FileAccess.h"
#include "core/Console.h"
#include "core/MemoryManager.h"

#include <bit>
#include <climits>
#include <cstring>
#include <zlib.h>

// Items are copied between variables and the block without byte swapping, so a big-endian build
// would store every number reversed; the build stops instead.
static_assert(std::endian::native == std::endian::little, "the stream copies items as stored in memory");

namespace {

constexpr int kChunk = 16384;

// Takes 64-bit arguments so that callers can add an int offset to a position first and bring the
// sum into range afterwards without int overflow.
int64_t Clamp(int64_t v, int64_t lo, int64_t hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

CStream::CStream(int initialSize) : m_bView(false), m_Size(0), m_Position(0), m_pData(nullptr)
{
    if (initialSize > 0) {
        m_pData = (uint8_t*)KZ_ALLOC((size_t)initialSize, true);
        // The size is set only once the block exists, so a failed allocation leaves a valid empty
        // stream.
        if (m_pData)
            m_Size = initialSize;
    }
}

CStream::~CStream()
{
    Clear();
}

// The view flag survives as well as the position, so a caller that goes on to install a block of
// its own must reset the flag itself.
void CStream::Clear()
{
    if (!m_bView && m_pData)
        KZ_FREE(m_pData);
    m_pData = nullptr;
    m_Size = 0;
}

void CStream::Free()
{
    delete this;
}

void CStream::LoadFromMemory(void* block, int64_t size)
{
    // NOTE: a block of the stream's own would be lost when replaced; the same block is kept.
    if (!m_bView && m_pData && m_pData != block)
        KZ_FREE(m_pData);
    m_pData = (uint8_t*)block;
    // Capped at INT_MAX because GetSize, GetPosition and Remaining hand these values out as int.
    m_Size = block ? Clamp(size, 0, INT_MAX) : 0;
    m_Position = 0;
}

bool CStream::LoadFromFile(const char* name, int skip)
{
    Clear();
    // A stream that was a view would otherwise treat the block allocated below as someone else's
    // and never free it.
    m_bView = false;
    int length = 0;
    char* file = File_ReadSaveOrBundle(name, &length);
    if (!file)
        return false;
    // Skipping exactly the whole file is allowed: 10 bytes with skip 10 succeeds and leaves no
    // block and size 0.
    bool ok = skip >= 0 && skip <= length;
    if (ok && length > skip) {
        m_pData = (uint8_t*)KZ_ALLOC((size_t)(length - skip), true);
        ok = m_pData != nullptr;
        if (ok) {
            memcpy(m_pData, file + skip, (size_t)(length - skip));
            m_Size = length - skip;
        }
    }
    KZ_FREE(file);
    // The old position is kept where it still fits: 50 stays 50 in a 200-byte file but becomes 20
    // in a 20-byte one.
    m_Position = Clamp(m_Position, 0, m_Size);
    return ok;
}

bool CStream::SaveToFile(const char* name)
{
    if (!m_pData)
        return false;
    // The length is the position, not the size, because growing leaves unused bytes behind the
    // written ones. Seeking back before saving therefore shortens the file.
    return File_Write(name, (const char*)m_pData, (int)m_Position);
}

void CStream::SetPosition(int64_t position)
{
    m_Position = Clamp(position, 0, m_Size);
}

int CStream::Seek(int offset, int16_t origin)
{
    switch (origin) {
    case 0:
        SetPosition(offset);
        break;
    case 1:
        SetPosition(m_Position + offset);
        break;
    case 2:
        // With size 100, offset -30 gives 70, and offset 5 is clamped to 100.
        SetPosition(m_Size + offset);
        break;
    default:
        break;
    }
    return (int)m_Position;
}

// On a failed allocation nothing changes and the stream is still a view. An empty view becomes an
// owning stream without a block.
bool CStream::TakeOwnership()
{
    if (!m_bView)
        return true;
    uint8_t* own = nullptr;
    if (m_Size > 0) {
        own = (uint8_t*)KZ_ALLOC((size_t)m_Size, false);
        if (!own)
            return false;
        memcpy(own, m_pData, (size_t)m_Size);
    }
    m_pData = own;
    m_bView = false;
    return true;
}

int CStream::_AllocExtraSpace(int n)
{
    if (n < 1)
        return 0;
    if (m_Size - m_Position >= n)
        return n;
    const int64_t need = m_Position + n;
    // The order matters: a request over the int range is refused before any copy is made, and a
    // view has its own copy before ReAlloc is given the pointer.
    if (need > INT_MAX || !TakeOwnership())
        return 0;
    // Doubling keeps many small writes from reallocating each time. Size 100, position 90 and n 20
    // need 110, so the block grows to 200; at position 100 with n 500 it grows to the needed 600.
    const int64_t grown = Clamp(m_Size * 2 > need ? m_Size * 2 : need, 0, INT_MAX);
    void* block = MemoryManager::ReAlloc(m_pData, (size_t)grown, __FILE__, __LINE__, true);
    if (!block)
        return 0;
    m_pData = (uint8_t*)block;
    m_Size = grown;
    return n;
}

int CStream::Write(const void* source, int n)
{
    if (!source || n < 1 || _AllocExtraSpace(n) == 0)
        return 0;
    memcpy(m_pData + m_Position, source, (size_t)n);
    m_Position += n;
    return n;
}

void CStream::WriteInteger(int32_t value)
{
    Write(&value, 4);
}

void CStream::WriteInteger64(int64_t value)
{
    Write(&value, 8);
}

void CStream::WriteReal(double value)
{
    Write(&value, 8);
}

void CStream::WriteBoolean(bool value)
{
    WriteInteger(value ? 1 : 0);
}

void CStream::WriteString(const char* text)
{
    const size_t n = text ? strlen(text) : 0;
    // Leaves room for the 4-byte count, since a stream cannot grow past INT_MAX bytes.
    if (n > (size_t)INT_MAX - 4) {
        WriteInteger(0);
        return;
    }
    WriteInteger((int32_t)n);
    Write(text, (int)n);
}

void CStream::WriteCompressedStream(CStream* source)
{
    if (!source)
        return;
    const int64_t saved = source->m_Position;
    // ZCompressStream starts at the source's position, so without the rewind a stream just written
    // to would lose what lies before it.
    source->m_Position = 0;
    CStream packed(0);
    // Drops partial output, so a failure is stored as count 0 with no bytes, which
    // ReadCompressedStream reads back as null.
    if (ZCompressStream(source, &packed, Z_DEFAULT_COMPRESSION) != 0)
        packed.m_Position = 0;
    source->m_Position = saved;
    WriteInteger((int32_t)packed.m_Position);
    Write(packed.m_pData, (int)packed.m_Position);
}

namespace {

// One item out of the stream's block: 0 when it starts at or past the end (the position stays)
// or is cut short by the end (the position moves to the end).
template <typename T>
T ReadItem(const uint8_t* data, int64_t size, int64_t& position)
{
    T value{};
    // Must come before the cut-short test, which would also match a position past the end and pull
    // it back to the size.
    if (position >= size)
        return value;
    // An int32 at position 8 of a 10-byte block gives 0 and moves the position to 10, so later
    // reads do not pick up the leftover bytes.
    if (size - position < (int64_t)sizeof(T)) {
        position = size;
        return value;
    }
    // The position need not be aligned for T, so the bytes are copied rather than read through a
    // cast pointer.
    memcpy(&value, data + position, sizeof(T));
    position += sizeof(T);
    return value;
}

} // namespace

int32_t CStream::ReadInteger()
{
    return ReadItem<int32_t>(m_pData, m_Size, m_Position);
}

int64_t CStream::ReadInteger64()
{
    return ReadItem<int64_t>(m_pData, m_Size, m_Position);
}

double CStream::ReadReal()
{
    return ReadItem<double>(m_pData, m_Size, m_Position);
}

bool CStream::ReadBoolean()
{
    return ReadInteger() != 0;
}

char* CStream::ReadString()
{
    const int32_t count = ReadInteger();
    if (count <= 0)
        return nullptr;
    // Only what is there is allocated, so a damaged count cannot ask for gigabytes.
    const int n = count < Remaining() ? count : Remaining();
    // The extra zeroed byte is the terminator. Count 8 with 3 bytes left gives 3 characters; with
    // none left it gives an empty text, not null.
    char* text = (char*)KZ_ALLOC((size_t)n + 1, true);
    if (!text)
        return nullptr;
    memcpy(text, m_pData + m_Position, (size_t)n);
    m_Position += n;
    return text;
}

char* CStream::ReadString(char** out)
{
    char* text = ReadString();
    if (out)
        *out = text;
    return text;
}

int CStream::Read(void* destination, int n)
{
    if (!destination || n < 1)
        return 0;
    const int k = n < Remaining() ? n : Remaining();
    if (k > 0) {
        memcpy(destination, m_pData + m_Position, (size_t)k);
        m_Position += k;
    }
    return k;
}

int64_t CStream::CopyFrom(CStream* source, int64_t count, bool view)
{
    if (!source || count < 0)
        return 0;
    // Count 0 ignores both the source's position and the view flag: the whole block is copied in
    // at this stream's position.
    if (count == 0) {
        const int64_t n = source->m_Size;
        const int64_t taken = n > 0 ? Write(source->m_pData, (int)n) : 0;
        source->m_Position = source->m_Size;
        return taken;
    }
    const int64_t n = count < source->Remaining() ? count : source->Remaining();
    if (view) {
        if (!m_bView && m_pData)
            KZ_FREE(m_pData);
        // The view holds a bare pointer into source's block, so it is valid only while that block
        // is neither freed nor moved by growth.
        m_bView = true;
        m_pData = source->m_pData ? source->m_pData + source->m_Position : nullptr;
        m_Size = n;
        // The position ends behind the taken bytes, as after a write, so a caller must rewind
        // before reading the view.
        m_Position = n;
        source->m_Position += n;
        return n;
    }
    if (n < 1 || Write(source->m_pData + source->m_Position, (int)n) == 0)
        return 0;
    source->m_Position += n;
    return n;
}

CStream* CStream::ReadStream()
{
    const int32_t count = ReadInteger();
    auto* stream = new CStream(0);
    if (count > 0) {
        const int n = count < Remaining() ? count : Remaining();
        stream->Write(m_pData + m_Position, n);
        m_Position += n;
        // Write left the position at the end. A count of 0 skips all this and returns an empty
        // stream, not null.
        stream->m_Position = 0;
    }
    return stream;
}

CStream* CStream::ReadCompressedStream()
{
    if (Remaining() < 4)
        return nullptr;
    const int32_t count = ReadInteger();
    // Becomes a view of this stream's bytes, so the compressed data is not copied and the
    // destructor leaves it alone. CopyFrom also moves this stream past those bytes, whether or not
    // they inflate.
    CStream packed(0);
    // NOTE: a count of 0 would make CopyFrom take the whole stream and move to its end; an
    // empty or negative count leaves the position right after it.
    if (count > 0)
        packed.CopyFrom(this, count, true);
    packed.m_Position = 0;
    dbg_csol->Output("ZDecompressStream %d\n", count);
    auto* out = new CStream(0);
    const int result = count > 0 ? ZDecompressStream(&packed, out) : Z_DATA_ERROR;
    dbg_csol->Output("Done ZDecompressStream\n");
    if (result != 0) {
        delete out;
        return nullptr;
    }
    out->m_Position = 0;
    return out;
}

void CStream::SkipCompressedStream()
{
    const int32_t count = ReadInteger();
    if (count > 0)
        SetPosition(m_Position + count);
}

void CStream::ConvertToString(char** out)
{
    if (!out)
        return;
    *out = nullptr;
    if (m_Position <= 0 || !m_pData)
        return;
    char* text = (char*)KZ_ALLOC((size_t)m_Position * 2 + 1, false);
    if (!text)
        return;
    for (int64_t i = 0; i < m_Position; ++i) {
        // IntToHex keeps only the low four bits, so the second call needs no mask: byte 0x4F gives
        // "4", then "F".
        text[2 * i] = IntToHex(m_pData[i] >> 4);
        text[2 * i + 1] = IntToHex(m_pData[i]);
    }
    text[2 * m_Position] = '\0';
    *out = text;
}

bool CStream::ConvertFromString(const char* text)
{
    if (!text || !*text)
        return true;
    const size_t pairs = strlen(text) / 2;
    size_t n = 0;
    // Counting the good pairs first gives the exact block size. "41427G" yields the two bytes 0x41
    // and 0x42, and the result is false although the data is replaced.
    while (n < pairs && n < (size_t)INT_MAX && isHexdigit(text[2 * n]) && isHexdigit(text[2 * n + 1]))
        ++n;
    uint8_t* block = n > 0 ? (uint8_t*)KZ_ALLOC(n, false) : nullptr;
    if (n > 0 && !block)
        return false;
    for (size_t i = 0; i < n; ++i)
        block[i] = (uint8_t)((Hex2Int(text[2 * i]) << 4) | Hex2Int(text[2 * i + 1]));
    // The old data is dropped only after the new block is filled, so a failed allocation leaves
    // the stream as it was.
    Clear();
    m_bView = false;
    m_pData = block;
    m_Size = (int64_t)n;
    m_Position = 0;
    return n == pairs;
}

char IntToHex(int value)
{
    return "0123456789ABCDEF"[value & 15];
}

int Hex2Int(char c)
{
    // Bit 6 tells letters from digits: "A" is 0x41, giving 1 + 9 = 10, and "7" is 0x37, giving 7.
    // Other characters are not rejected, so callers test with isHexdigit first.
    return (c & 0x40) ? (c & 15) + 9 : (c & 15);
}

bool isHexdigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int ZCompressStream(CStream* source, CStream* destination, int level)
{
    z_stream zs{};
    int result = deflateInit(&zs, level);
    if (result != Z_OK)
        return result;
    // Fetched once for the whole run, so destination must be a different stream: its writes may
    // move its block.
    uint8_t* data = (uint8_t*)source->GetMemory();
    uint8_t out[kChunk];
    int flush = Z_NO_FLUSH;
    do {
        const int avail = source->Remaining() < kChunk ? source->Remaining() : kChunk;
        zs.next_in = avail > 0 ? data + source->GetPosition() : nullptr;
        zs.avail_in = (uInt)avail;
        source->SetPosition(source->GetPosition() + avail);
        // Tested after the position has moved, so the last chunk itself carries Z_FINISH: 40000
        // bytes go in as 16384, 16384 and 7232. An empty source still makes one pass and yields a
        // complete, empty zlib stream.
        flush = source->Remaining() == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = out;
            zs.avail_out = kChunk;
            deflate(&zs, flush);
            const int have = kChunk - (int)zs.avail_out;
            if (have > 0 && destination->Write(out, have) != have) {
                deflateEnd(&zs);
                return -1;
            }
        } while (zs.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&zs);
    return 0;
}

int ZDecompressStream(CStream* source, CStream* destination)
{
    z_stream zs{};
    zs.zalloc = MyZAlloc;
    zs.zfree = MyZFree;
    int result = inflateInit(&zs);
    if (result != Z_OK)
        return result;
    uint8_t* data = (uint8_t*)source->GetMemory();
    uint8_t out[kChunk];
    do {
        const int avail = source->Remaining() < kChunk ? source->Remaining() : kChunk;
        if (avail == 0) {
            inflateEnd(&zs);
            return Z_DATA_ERROR; // the input ended before the zlib stream did
        }
        zs.next_in = data + source->GetPosition();
        zs.avail_in = (uInt)avail;
        source->SetPosition(source->GetPosition() + avail);
        do {
            zs.next_out = out;
            zs.avail_out = kChunk;
            result = inflate(&zs, Z_NO_FLUSH);
            // Z_NEED_DICT is positive and would pass for progress, but no dictionary is ever
            // supplied. Z_BUF_ERROR is let through: it only means that this call had nothing to
            // do, and the outer loop then fetches more input.
            if (result == Z_NEED_DICT || result == Z_STREAM_ERROR)
                result = Z_DATA_ERROR;
            if (result == Z_DATA_ERROR || result == Z_MEM_ERROR) {
                inflateEnd(&zs);
                return result;
            }
            const int have = kChunk - (int)zs.avail_out;
            if (have > 0 && destination->Write(out, have) != have) {
                inflateEnd(&zs);
                return -1;
            }
        } while (zs.avail_out == 0 && result != Z_STREAM_END);
    } while (result != Z_STREAM_END);
    inflateEnd(&zs);
    return 0;
}

void* MyZAlloc(void*, unsigned items, unsigned size)
{
    // Widened before multiplying, so that where size_t is 64 bits the product cannot wrap at 32.
    return KZ_ALLOC((size_t)items * size, true);
}

void MyZFree(void*, void* block)
{
    KZ_FREE(block);
}

void SetFPOS(int value, fpos_t* position)
{
    // The standard leaves fpos_t opaque; __pos is the offset member in glibc's version, so this
    // pair depends on that library.
    position->__pos = (int64_t)value;
}

int GetFPOS(const fpos_t* position)
{
    return (int)position->__pos;
}
