// The in-memory file of the file layer and the LoadSave functions that work on it. A file is
// read whole when opened and written back whole when closed; in between every read, write and
// seek works on its buffer. The buffer grows by doubling while the file's length (the buffer's
// used length) grows exactly to the end of each write, so writing a file line by line stays
// linear.
#include "platform/KZFile.h"

#include "containers/Buffer.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kCR = 13, kLF = 10;
constexpr int64_t MIN_GROWTH = 256;

const uint8_t* Bytes(const _KZFILE* f) { return f->m_pBuffer->m_pData; }
int32_t& Position(_KZFILE* f) { return f->m_pBuffer->m_Position; }

// Characters that can be part of a number strtod reads (digits, signs, the point, exponents,
// hexadecimal digits, "inf", "nan(...)").
bool NumberChar(uint8_t c) { return isalnum(c) || c == '.' || c == '+' || c == '-' || c == '(' || c == ')' || c == '_'; }

// A memory-manager text of the bytes [from, to) without 0xFF bytes (which fgetc cannot tell
// from the end); its length through pLength.
char* CopyWithoutEndMarks(const uint8_t* from, const uint8_t* to, int* pLength)
{
    const size_t n = (size_t)(to - from);
    char* text = (char*)MemoryManager::Alloc(n + 1, __FILE__, __LINE__, false);
    char* out = text;
    if (text && n > 0 && !memchr(from, 0xFF, n)) {
        memcpy(text, from, n);
        out += n;
    } else if (text) {
        for (const uint8_t* p = from; p < to; ++p) {
            if (*p != 0xFF)
                *out++ = (char)*p;
        }
    }
    if (text)
        *out = '\0';
    if (pLength)
        *pLength = text ? (int)(out - text) : 0;
    return text;
}

// A read at or past the end moves the position on by one, as fgetc does there.
char* EndOfFileRead(_KZFILE* f, int* pLength)
{
    if (Position(f) < INT32_MAX)
        ++Position(f);
    return CopyWithoutEndMarks(nullptr, nullptr, pLength);
}

} // namespace

_KZFILE::_KZFILE(char* block, int length)
    : m_pBuffer(block ? new Buffer_Standard(block, length, eBuffer_Format_Grow, 1, true)
                      : new Buffer_Standard(0, eBuffer_Format_Grow, 1))
{
}

_KZFILE::~_KZFILE()
{
    delete m_pBuffer;
    MemoryManager::Free(m_pPath);
}

int32_t _KZFILE::Size() const { return m_pBuffer->m_UsedSize; }

int _KZFILE::Write(const void* bytes, int n)
{
    IBuffer* b = m_pBuffer;
    const int64_t pos = b->m_Position > 0 ? b->m_Position : 0;
    const int64_t end = pos + n;
    if (!bytes || n <= 0 || end >= INT32_MAX)
        return 0;
    if (end > b->m_Size) {
        int64_t capacity = (int64_t)b->m_Size * 2;
        capacity = capacity < end ? end : capacity;
        capacity = capacity < MIN_GROWTH ? MIN_GROWTH : capacity;
        capacity = capacity < INT32_MAX - 1 ? capacity : INT32_MAX - 1;
        // The bytes between the old length and pos (after a seek past the end) stay zero: the
        // buffer's block is zeroed beyond what was ever written.
        if (!b->Resize((int)capacity))
            return 0;
    }
    memcpy(b->m_pData + pos, bytes, (size_t)n);
    b->m_Position = (int32_t)end;
    if (end > b->m_UsedSize)
        b->m_UsedSize = (int32_t)end;
    return n;
}

_KZFILE* LoadSave::fopen(const char* path, const char* mode)
{
    // The empty path is a name the mapping refused: nothing is opened, not even a new file.
    if (!path || !path[0] || !mode)
        return nullptr;
    const bool read = strchr(mode, 'r'), append = strchr(mode, 'a');
    _KZFILE* file = nullptr;
    if (read || append) {
        int length = 0;
        char* data = ReadBundleFile(path, &length);
        if (!data)
            data = ReadSaveFile(path, &length);
        if (data) {
            file = new _KZFILE(data, length);
            const uint8_t* b = Bytes(file);
            if (strchr(mode, 't') && length >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
                Position(file) = 3;
        }
    }
    if (append || strchr(mode, 'w') || strchr(mode, '+')) {
        if (!file)
            file = new _KZFILE();
        else if (append)
            Position(file) = file->Size();
        file->m_pPath = KZStrDup(path);
        file->m_bWritable = true;
    }
    if (file)
        file->m_bText = strchr(mode, 't') != nullptr;
    return file;
}

void LoadSave::fclose(_KZFILE* file)
{
    if (!file)
        return;
    if (file->m_bWritable && file->m_pPath)
        file->m_pBuffer->Save(file->m_pPath, 0, file->Size());
    delete file;
}

int LoadSave::ftell(_KZFILE* file) { return Position(file); }

int LoadSave::fseek(_KZFILE* file, int offset, int origin)
{
    int32_t& pos = Position(file);
    switch (origin) {
    case 0:
        pos = offset > 0 ? offset : 0;
        break;
    case 1: {
        const int64_t p = (int64_t)pos + offset;
        pos = (int32_t)(p < 0 ? 0 : p > INT32_MAX ? INT32_MAX : p);
        break;
    }
    case 2: {
        const int32_t size = file->Size();
        pos = size - (offset < 0 ? 0 : offset > size ? size : offset);
        break;
    }
    default:
        break;
    }
    return pos;
}

bool LoadSave::kzfeof(_KZFILE* file) { return Position(file) >= file->Size(); }

bool LoadSave::kzfeoln(_KZFILE* file)
{
    if (kzfeof(file))
        return true;
    const uint8_t c = Bytes(file)[Position(file)];
    return c == kCR || c == kLF;
}

int LoadSave::fgetc(_KZFILE* file)
{
    int32_t& pos = Position(file);
    const int c = pos < file->Size() ? (int)(signed char)Bytes(file)[pos] : -1;
    if (pos < INT32_MAX)
        ++pos;
    return c;
}

int LoadSave::freadreal(_KZFILE* file, double* out)
{
    *out = 0.0;
    const uint8_t* bytes = Bytes(file);
    const int32_t size = file->Size();
    int32_t p = Position(file);
    while (p < size && isspace(bytes[p]))
        ++p;
    int32_t end = p;
    while (end < size && NumberChar(bytes[end]))
        ++end;
    // strtod needs a terminated text; it never reads past the candidate characters copied.
    const std::string text = end > p ? std::string((const char*)bytes + p, (size_t)(end - p)) : std::string();
    char* stop = nullptr;
    const double value = strtod(text.c_str(), &stop);
    const int used = (int)(stop - text.c_str());
    if (used == 0)
        return 0;
    *out = value;
    Position(file) = p + used;
    return used;
}

int LoadSave::fread(void* destination, int size, int count, _KZFILE* file)
{
    const int64_t want = (int64_t)size * count;
    const int32_t pos = Position(file), length = file->Size();
    if (!destination || size <= 0 || count <= 0 || pos >= length)
        return 0;
    const int n = (int)(want < length - pos ? want : length - pos);
    memcpy(destination, Bytes(file) + pos, (size_t)n);
    Position(file) = pos + n;
    return n;
}

int LoadSave::fwrite(const void* source, int size, int count, _KZFILE* file)
{
    const int64_t n = (int64_t)size * count;
    return size > 0 && count > 0 && n < INT32_MAX ? file->Write(source, (int)n) : 0;
}

int LoadSave::fputs(_KZFILE* file, const char* text)
{
    if (!text || !text[0])
        return 0;
    int written = 0;
    const char* start = text;
    for (const char* lf = strchr(start, '\n'); lf; lf = strchr(start, '\n')) {
        written += file->Write(start, (int)(lf - start));
        const bool lone = lf == text || lf[-1] != '\r';
        written += lone ? file->Write("\r\n", 2) : file->Write("\n", 1);
        start = lf + 1;
    }
    written += file->Write(start, (int)strlen(start));
    return written;
}

char* KZFILE_ReadString(_KZFILE* file, int* pLength)
{
    const int32_t pos = Position(file), size = file->Size();
    if (pos >= size)
        return EndOfFileRead(file, pLength);
    const uint8_t* bytes = Bytes(file);
    int32_t end = pos;
    while (end < size && bytes[end] != kCR && bytes[end] != kLF)
        ++end;
    Position(file) = end;
    return CopyWithoutEndMarks(bytes + pos, bytes + end, pLength);
}

char* KZFILE_ReadLine(_KZFILE* file, int* pLength)
{
    const int32_t pos = Position(file), size = file->Size();
    if (pos >= size)
        return EndOfFileRead(file, pLength);
    const uint8_t* bytes = Bytes(file);
    const uint8_t* lf = (const uint8_t*)memchr(bytes + pos, kLF, (size_t)(size - pos));
    const int32_t end = lf ? (int32_t)(lf - bytes) + 1 : size;
    Position(file) = end;
    return CopyWithoutEndMarks(bytes + pos, bytes + end, pLength);
}
