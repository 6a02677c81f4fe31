// The loaded data file's globals and the checked reads every chunk reader uses. A data file
// comes from outside the program, so no offset, count, length or text in it is trusted: each
// is checked against the file (or its chunk) before anything is read, and a fault is reported
// naming the chunk and the field.

#include "platform/DataFile.h"

#include "core/Console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Turns raw file offsets into addresses bounded by one shared pair of pointers, the start and end
// that WAD_SetFile installs; until it has run, lookups by offset give null. CChunkReader checks
// words and lists against its own chunk's size, but hands record and text offsets to WAD_At and
// WAD_Text, which check against the whole file. Its failures pass through Fail, which prints to
// the release console and returns false for the reader to pass on. WAD_CheckContainer works from
// its arguments alone, so an image can be checked before it is installed.
uint8_t* g_pGameFileBuffer = nullptr;
int g_GameFileLength = 0;
int g_GameFileSize = 0;
const uint8_t* g_pWADBaseAddress = nullptr;
const uint8_t* g_pWADEndAddress = nullptr;
char* g_pGameName = nullptr;
char* g_pGameFileName = nullptr;
char* g_pOrigName = nullptr;
IniFile* g_pGameINI = nullptr;
char* g_pGameININame = nullptr;
uint8_t* g_pDebugFile = nullptr;
const uint8_t* g_pDEBUGBaseAddress = nullptr;
char* g_pGameDBGName = nullptr;
const uint8_t* g_ppDebugInfo = nullptr;
const uint8_t* g_ppDebugInstNames = nullptr;
int g_DebugInstNameCount = 0;
const uint8_t* g_ppDebugScript = nullptr;
int g_DebugInfoCount = 0;
int g_DebugScriptCount = 0;
int g_DebugFileLength = 0;
int g_fileVersion = 800;
bool g_bIsEncryptedFile = false;

namespace {

uint64_t FileLength()
{
    return g_pWADBaseAddress && g_pWADEndAddress > g_pWADBaseAddress ? (uint64_t)(g_pWADEndAddress - g_pWADBaseAddress)
                                                                     : 0;
}

} // namespace

// The sum is made in 64 bits because offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32
// bits and pass. A size of 0 at the very end succeeds and gives the end address, which must not be
// read.
const uint8_t* WAD_At(uint32_t off, uint32_t size)
{
    if (off == 0 || (uint64_t)off + size > FileLength())
        return nullptr;
    return g_pWADBaseAddress + off;
}

const char* WAD_Text(uint32_t off)
{
    const uint8_t* p = WAD_At(off, 1);
    if (!p)
        return nullptr;
    if (!memchr(p, 0, (size_t)(g_pWADEndAddress - p)))
        return nullptr;
    return (const char*)p;
}

int32_t WAD_Int(const uint8_t* p)
{
    // Each byte is widened to unsigned before shifting, since a top byte of 128 or more shifted by
    // 24 would overflow a signed int. Bytes 2C 01 00 00 give 300.
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

const uint8_t* WAD_Span(uint32_t off, uint64_t size)
{
    // Must come before the cast: 0x40000000 records of 4 bytes make 2^32, which would be cut to 0
    // and fit anywhere.
    if (size > UINT32_MAX)
        return nullptr;
    return WAD_At(off, (uint32_t)size);
}

float WAD_Float(const uint8_t* p)
{
    uint32_t bits = (uint32_t)WAD_Int(p);
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

void WAD_SetInt(uint8_t* p, int32_t value)
{
    uint32_t v = (uint32_t)value;
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

uint8_t* WAD_Writable(const uint8_t* p)
{
    // The result is rebuilt from the writable buffer, so the file start must be that same buffer
    // for the distance to carry over.
    if (!g_pGameFileBuffer || p < g_pWADBaseAddress || p >= g_pWADEndAddress || g_pWADBaseAddress != g_pGameFileBuffer)
        return nullptr;
    return g_pGameFileBuffer + (p - g_pWADBaseAddress);
}

uint32_t WAD_OffsetOf(const uint8_t* p)
{
    if (!p || !g_pWADBaseAddress || p <= g_pWADBaseAddress || p >= g_pWADEndAddress)
        return 0;
    return (uint32_t)(p - g_pWADBaseAddress);
}

// Only the table itself is checked; the offsets in its slots still need WAD_At or a similar check.
// After a bad count, count keeps the value read, so the result must be tested first.
bool WAD_SlotTable(const char* tag, const char* what, const uint8_t* body, int length, const uint8_t* base,
                   int32_t& count)
{
    count = 0;
    if (!body || length < 4 || base != g_pWADBaseAddress || body < g_pWADBaseAddress
        || (uint64_t)(body - g_pWADBaseAddress) + (uint64_t)length > FileLength()) {
        rel_csol->Output("ERROR: %s chunk: the chunk does not lie inside the data file\n", tag);
        return false;
    }
    count = WAD_Int(body);
    // Dividing the room avoids overflow in count * 4: a length of 20 leaves 16 bytes, so at most 4
    // slots.
    if (count < 0 || count > (length - 4) / 4) {
        rel_csol->Output("ERROR: %s chunk: bad %s count %d\n", tag, what, count);
        return false;
    }
    return true;
}

// The previous buffer is not freed, and g_GameFileSize is left as it was. A null buffer clears
// both bounds.
void WAD_SetFile(uint8_t* buffer, int length)
{
    g_pGameFileBuffer = buffer;
    g_GameFileLength = buffer && length > 0 ? length : 0;
    g_pWADBaseAddress = buffer;
    g_pWADEndAddress = buffer ? buffer + g_GameFileLength : nullptr;
}

void WAD_TagText(const uint8_t* tag, char out[5])
{
    for (int i = 0; i < 4; ++i)
        out[i] = (tag[i] >= 32 && tag[i] < 127) ? (char)tag[i] : '?';
    out[4] = 0;
}

bool WAD_CheckContainer(const uint8_t* buffer, int length, const char* what)
{
    if (!buffer || length < 8) {
        rel_csol->Output("ERROR: %s: %d bytes is too short for a data file\n", what, length < 0 ? 0 : length);
        return false;
    }
    if (memcmp(buffer, "FORM", 4) != 0) {
        rel_csol->Output("ERROR: %s: not a data file (no \"FORM\" at its start)\n", what);
        return false;
    }
    uint32_t declared = (uint32_t)WAD_Int(buffer + 4);
    // A file of 1000 bytes must declare 992.
    if ((uint64_t)declared + 8 != (uint64_t)length) {
        rel_csol->Output("ERROR: %s: the length field says %u bytes follow it, the file holds %d\n", what, declared,
                         length - 8);
        return false;
    }
    uint64_t pos = 8;
    while (pos < (uint64_t)length) {
        char tag[5];
        if (pos + 8 > (uint64_t)length) {
            rel_csol->Output("ERROR: %s: a chunk head at byte %llu runs past the end of the file\n", what,
                             (unsigned long long)pos);
            return false;
        }
        WAD_TagText(buffer + pos, tag);
        uint32_t size = (uint32_t)WAD_Int(buffer + pos + 4);
        if (pos + 8 + size > (uint64_t)length) {
            rel_csol->Output("ERROR: %s: chunk %s at byte %llu: its size %u runs past the end of the file\n", what,
                             tag, (unsigned long long)pos, size);
            return false;
        }
        // Chunks follow without padding: one at byte 8 with size 12 puts the next head at 28. Each
        // step is at least 8, so the walk ends even over empty chunks.
        pos += 8 + (uint64_t)size;
    }
    return true;
}

// The tag and body are kept as pointers, so both must outlive the reader. A negative size counts
// as 0.
CChunkReader::CChunkReader(const char* tag, const uint8_t* body, int size)
    : m_tag(tag), m_body(body), m_size(size > 0 ? (uint32_t)size : 0)
{
}

bool CChunkReader::Fail(const char* fmt, ...)
{
    char text[512];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    rel_csol->Output("ERROR: data file chunk %s: %s\n", m_tag, text);
    return false;
}

// A macro because va_start must run in the variadic function itself. It is used only on failure
// paths, so successful reads format nothing; names are cut at 255 characters.
#define CHUNK_FIELD_TEXT(fieldText, field)          \
    char fieldText[256];                            \
    {                                               \
        va_list args;                               \
        va_start(args, field);                      \
        vsnprintf(fieldText, sizeof fieldText, field, args); \
        va_end(args);                               \
    }

bool CChunkReader::Word(uint32_t at, int32_t& out, const char* field, ...)
{
    if (m_body && (uint64_t)at + 4 <= m_size) {
        out = WAD_Int(m_body + at);
        return true;
    }
    out = 0;
    CHUNK_FIELD_TEXT(name, field);
    return Fail("%s (byte %u) lies past the end of the chunk (%u bytes)", name, at, m_size);
}

bool CChunkReader::Fits(uint32_t at, uint64_t count, uint64_t itemSize, const char* field, ...)
{
    uint64_t room = (uint64_t)at <= m_size ? m_size - (uint64_t)at : 0;
    // Division keeps a huge count from overflowing: with 96 bytes of room and 12-byte items, 8 fit
    // and 9 fail. Items of size 0 fit in any number.
    if (m_body && (uint64_t)at <= m_size && (itemSize == 0 || count <= room / itemSize))
        return true;
    CHUNK_FIELD_TEXT(name, field);
    return Fail("%s: %llu entries of %llu bytes from byte %u do not fit the chunk (%u bytes)", name,
                (unsigned long long)count, (unsigned long long)itemSize, at, m_size);
}

bool CChunkReader::List(uint32_t at, uint64_t itemSize, int32_t& count, const char* countField,
                        const char* itemsField)
{
    if (!Word(at, count, "%s", countField))
        return false;
    if (count < 0)
        return Fail("%s %d is negative", countField, count);
    // The sum cannot wrap, as Word has shown that at + 4 lies within the chunk. The sign test must
    // come first, or -1 would become 4294967295 here.
    return Fits(at + 4, (uint32_t)count, itemSize, "%s", itemsField);
}

bool CChunkReader::Record(uint32_t off, uint32_t size, const uint8_t*& out, const char* field, ...)
{
    out = WAD_At(off, size);
    if (out)
        return true;
    CHUNK_FIELD_TEXT(name, field);
    // WAD_At gives null for both cases, so offset 0 is told apart here for a clearer message.
    if (off == 0)
        return Fail("%s: offset 0 where a record is required", name);
    return Fail("%s: a record of %u bytes at offset %u lies outside the file (%llu bytes)", name, size, off,
                (unsigned long long)FileLength());
}

bool CChunkReader::Text(uint32_t off, const char*& out, const char* field, ...)
{
    out = nullptr;
    // Offset 0 succeeds with a null text, so callers must allow for null even after true.
    if (off == 0)
        return true;
    out = WAD_Text(off);
    if (out)
        return true;
    CHUNK_FIELD_TEXT(name, field);
    return Fail("%s: no text ending inside the file at offset %u", name, off);
}
