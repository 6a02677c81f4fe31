// Ini documents: the runner's own options and the ini script functions. The parser is
// lenient: it reports nothing, skips what it cannot read and never reads past the text it
// was given (which need not be zero-terminated). The writer emits "[section]" lines and
// name="value" lines ending in CR LF and nothing else.
#include "platform/IniFile.h"

#include "core/MemoryManager.h"
#include "platform/LoadSave.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Makes a terminated copy of a slice that need not be terminated, such as a piece of m_pText. With
// n of 0 it yields "", so names and values are real strings that strcmp and strlen can take
// without a null check.
char* CopyBytes(const char* p, size_t n)
{
    char* s = static_cast<char*>(MemoryManager::Alloc(n + 1, __FILE__, __LINE__, false));
    memcpy(s, p, n);
    s[n] = '\0';
    return s;
}

char* CopyString(const char* p)
{
    return CopyBytes(p, strlen(p));
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Bytes cut off the end of a key name.
bool IsNameTrail(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == '#';
}

// Blanks are not in this set, so name=two words keeps its inner blank; ReadKey trims the blanks at
// the end afterwards.
bool EndsUnquotedValue(char c)
{
    return c == ';' || c == '#' || c == '\r' || c == '\n';
}

// The key owns its two strings as separate blocks. The caller must have unlinked the key or saved
// m_pNext first, because the node itself goes too.
void FreeKey(IniFile::Key* k)
{
    MemoryManager::Free(k->m_pName);
    MemoryManager::Free(k->m_pValue);
    MemoryManager::Free(k);
}

void FreeSection(IniFile::Section* s)
{
    for (IniFile::Key* k = s->m_pKeys; k != nullptr;) {
        // The link is read before FreeKey, since the node that holds it is gone afterwards.
        IniFile::Key* next = k->m_pNext;
        FreeKey(k);
        k = next;
    }
    MemoryManager::Free(s->m_pName);
    MemoryManager::Free(s);
}

// Copies both slices, so the key outlives the text it was parsed from. m_pNext is left to the
// caller, which links the key into a section.
IniFile::Key* NewKey(const char* name, size_t nameLen, const char* value, size_t valueLen)
{
    auto* k = static_cast<IniFile::Key*>(MemoryManager::Alloc(sizeof(IniFile::Key), __FILE__, __LINE__, true));
    k->m_pName = CopyBytes(name, nameLen);
    k->m_pValue = CopyBytes(value, valueLen);
    return k;
}

// m_pKeys is not set here, yet Parse and SetKey read it as the list head, so the block has to
// arrive zeroed from Alloc.
IniFile::Section* NewSection(const char* name, size_t nameLen)
{
    auto* s = static_cast<IniFile::Section*>(
        MemoryManager::Alloc(sizeof(IniFile::Section), __FILE__, __LINE__, true));
    s->m_pName = CopyBytes(name, nameLen);
    return s;
}

} // namespace

IniFile::IniFile()
    : m_pFilename(nullptr), m_Size(0), m_pSections(nullptr), m_Index(0), m_pText(nullptr),
      m_LineNumber(0), m_bDirty(false)
{
}

IniFile::IniFile(const char* path, bool read) : IniFile()
{
    if (path != nullptr) {
        m_pFilename = CopyString(path);
        // The result is not needed: when no file is found the document stays empty but keeps its
        // path, so a later WriteIniFile can still create the file.
        ReadIniFile();
    }
}

IniFile::~IniFile()
{
    for (Section* s = m_pSections; s != nullptr;) {
        Section* next = s->m_pNext;
        FreeSection(s);
        s = next;
    }
    MemoryManager::Free(m_pFilename);
    FreeText();
}

// Resetting m_pText to null matters beyond cleanup: ReadIniFile takes a non-null m_pText as text
// waiting to be parsed and only otherwise turns to the file.
void IniFile::FreeText()
{
    MemoryManager::Free(m_pText);
    m_pText = nullptr;
    m_Size = 0;
}

// Existing sections are kept. The new ones go in front of them, so a section of the same name in
// the new text is the one GetSection finds. Null leaves the document unchanged.
void IniFile::SetText(const char* text)
{
    if (text == nullptr) {
        return;
    }
    const size_t len = strlen(text);
    // m_Size is an int, so a text whose length would not fit with its terminator is ignored.
    if (len >= INT_MAX) {
        return;
    }
    FreeText();
    m_pText = CopyBytes(text, len);
    m_Size = static_cast<int>(len);
    ReadIniFile();
}

char* IniFile::_sysReadIniFile(const char* path, int* pLength)
{
    // The save area comes first, so a copy the program has written takes precedence over the
    // shipped one.
    if (LoadSave::SaveFileExists(path)) {
        return LoadSave::ReadSaveFile(path, pLength);
    }
    // A new document has no file yet: that is no read failure to report.
    return LoadSave::BundleFileExists(path) ? LoadSave::ReadBundleFile(path, pLength) : nullptr;
}

bool IniFile::_sysWriteIniFile(const char* path, const char* text, int length)
{
    return LoadSave::WriteFile(path, text, length);
}

// Text held by SetText is parsed in place of the file. True means that there was text to parse,
// even if it held no section.
bool IniFile::ReadIniFile()
{
    if (m_pText == nullptr) {
        if (m_pFilename == nullptr) {
            return false;
        }
        int length = 0;
        m_pText = _sysReadIniFile(m_pFilename, &length);
        if (m_pText == nullptr) {
            return false;
        }
        m_Size = length;
    }
    Parse();
    // The text can go now because sections and keys hold their own copies of their strings.
    FreeText();
    return true;
}

// Builds the lists in one pass. Whatever precedes the first section is dropped, as a key needs a
// section to belong to. Each later section becomes current and takes the keys that follow it.
void IniFile::Parse()
{
    m_Index = 0;
    m_LineNumber = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_pText);
    // Skips a UTF-8 byte order mark. The bytes are compared as unsigned because a signed char
    // holding 0xEF would be negative and never match.
    if (m_Size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        m_Index = 3;
    }
    Section* current = ReadSection();
    if (current == nullptr) {
        return;
    }
    // Linking at the front makes the last duplicate win: after x=1 and x=2 the list runs 2, 1, and
    // GetKey returns the key with 2.
    current->m_pNext = m_pSections;
    m_pSections = current;
    while (m_Index < m_Size) {
        // A null from ReadKey means the end of the text, a '[' or a dropped key. Only '[' changes
        // the section; after a dropped key the loop simply goes on from where ReadKey stopped.
        if (Key* key = ReadKey()) {
            key->m_pNext = current->m_pKeys;
            current->m_pKeys = key;
        } else if (m_Index < m_Size && m_pText[m_Index] == '[') {
            current = ReadSection();
            if (current == nullptr) {
                return; // a '[' without ']' ends the parse, keeping what was read
            }
            current->m_pNext = m_pSections;
            m_pSections = current;
        }
    }
}

// Leaves m_Index on the first byte that is neither blank, line break nor comment, or at m_Size.
void IniFile::SkipBlanksAndComments()
{
    while (m_Index < m_Size) {
        const char c = m_pText[m_Index];
        if (c == '\n') {
            ++m_LineNumber;
            ++m_Index;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++m_Index;
        } else if (c == ';' || c == '#') {
            while (m_Index < m_Size && !IsLineEnd(m_pText[m_Index])) {
                ++m_Index;
            }
            if (m_Index < m_Size) {
                ++m_Index; // the comment's line end
                // After a comment ending in CR LF, the CR is counted here and the LF on the next
                // pass. ReadKey only asks whether the count changed, so it need not be an exact
                // line number.
                ++m_LineNumber;
            }
        } else {
            return;
        }
    }
}

IniFile::Section* IniFile::ReadSection()
{
    SkipBlanksAndComments();
    // Only the first call from Parse has anything to pass over here; later calls start on the '['.
    while (m_Index < m_Size && m_pText[m_Index] != '[') {
        ++m_Index;
    }
    if (m_Index >= m_Size) {
        return nullptr;
    }
    const int start = m_Index + 1;
    // For "[video]" at index 0, start is 1 and the ']' is at 6, so the name has 5 bytes and
    // reading goes on at 7.
    const auto* close = static_cast<const char*>(memchr(m_pText + start, ']', static_cast<size_t>(m_Size - start)));
    if (close == nullptr) {
        m_Index = m_Size;
        return nullptr;
    }
    // The name is taken as it stands, blanks and line breaks included.
    const int end = static_cast<int>(close - m_pText);
    m_Index = end + 1;
    return NewSection(m_pText + start, static_cast<size_t>(end - start));
}

// Reads one name=value pair and leaves m_Index behind what it used. From name = "Bob" it makes the
// name "name", with the blank before '=' trimmed, and the value "Bob" without its quotes.
IniFile::Key* IniFile::ReadKey()
{
    SkipBlanksAndComments();
    if (m_Index >= m_Size || m_pText[m_Index] == '[') {
        return nullptr;
    }
    // NOTE: the name runs to the next '=' across line breaks, so a line without '=' becomes
    // part of the next key's name.
    const int nameStart = m_Index;
    const auto* eq = static_cast<const char*>(memchr(m_pText + nameStart, '=', static_cast<size_t>(m_Size - nameStart)));
    if (eq == nullptr) {
        // Without another '=' no key can follow. Moving to the end is what stops the loop in
        // Parse, which would otherwise retry the same position for ever.
        m_Index = m_Size;
        return nullptr;
    }
    int nameEnd = static_cast<int>(eq - m_pText);
    m_Index = nameEnd + 1;
    while (nameEnd > nameStart && IsNameTrail(m_pText[nameEnd - 1])) {
        --nameEnd;
    }

    // A value that is not on the key's own line means the key has no value: it is dropped.
    const int line = m_LineNumber;
    SkipBlanksAndComments();
    // Passing a comment's line end counts as well, so a key followed only by a comment line end is
    // dropped. A '=' that is the last byte of the text passes no line break and gives a key with
    // an empty value.
    if (m_LineNumber != line) {
        return nullptr;
    }

    int valueStart = m_Index;
    int valueEnd;
    // Inside quotes ';' and '#' are ordinary characters. Only the same quote character closes the
    // value; if it is missing, the value ends with the line.
    if (m_Index < m_Size && (m_pText[m_Index] == '"' || m_pText[m_Index] == '\'')) {
        const char quote = m_pText[m_Index++];
        valueStart = m_Index;
        while (m_Index < m_Size && m_pText[m_Index] != quote && !IsLineEnd(m_pText[m_Index])) {
            ++m_Index;
        }
        valueEnd = m_Index;
        if (m_Index < m_Size && m_pText[m_Index] == quote) {
            ++m_Index; // the rest of the line after a closing quote is ignored
            while (m_Index < m_Size && !IsLineEnd(m_pText[m_Index])) {
                ++m_Index;
            }
        }
    } else {
        while (m_Index < m_Size && !EndsUnquotedValue(m_pText[m_Index])) {
            ++m_Index;
        }
        valueEnd = m_Index;
    }
    // Removes the blanks left before a comment: speed=10 ; fast is first cut to "10 " and here
    // becomes "10".
    while (valueEnd > valueStart && (m_pText[valueEnd - 1] == ' ' || m_pText[valueEnd - 1] == '\t')) {
        --valueEnd;
    }
    return NewKey(m_pText + nameStart, static_cast<size_t>(nameEnd - nameStart), m_pText + valueStart,
                  static_cast<size_t>(valueEnd - valueStart));
}

// The comparison is case-sensitive, and among sections of one name the newest is found.
IniFile::Section* IniFile::GetSection(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (Section* s = m_pSections; s != nullptr; s = s->m_pNext) {
        if (strcmp(s->m_pName, name) == 0) {
            return s;
        }
    }
    return nullptr;
}

IniFile::Key* IniFile::GetKey(const char* section, const char* key)
{
    Section* s = GetSection(section);
    if (s == nullptr || key == nullptr) {
        return nullptr;
    }
    for (Key* k = s->m_pKeys; k != nullptr; k = k->m_pNext) {
        if (strcmp(k->m_pName, key) == 0) {
            return k;
        }
    }
    return nullptr;
}

// The returned value still belongs to the document: SetKey on that key, or deleting the key or its
// section, frees it. def is handed back as the same pointer.
const char* IniFile::ReadString(const char* section, const char* key, const char* def)
{
    const Key* k = GetKey(section, key);
    return k != nullptr ? k->m_pValue : def;
}

int IniFile::ReadInt(const char* section, const char* key, int def)
{
    // def stands in only for an absent key. A value of "12px" gives 12, and one that does not
    // start with a number gives 0.
    const Key* k = GetKey(section, key);
    // Same as atoi, without its undefined overflow.
    return k != nullptr ? static_cast<int>(strtol(k->m_pValue, nullptr, 10)) : def;
}

float IniFile::ReadFloat(const char* section, const char* key, float def)
{
    const Key* k = GetKey(section, key);
    if (k == nullptr) {
        return def;
    }
    const double d = strtod(k->m_pValue, nullptr);
    // A double beyond the float range becomes an infinity rather than an undefined conversion.
    if (d > FLT_MAX) {
        return HUGE_VALF;
    }
    if (d < -FLT_MAX) {
        return -HUGE_VALF;
    }
    // A NaN fails both comparisons above and stays a NaN through this conversion.
    return static_cast<float>(d);
}

bool IniFile::SetKey(const char* section, const char* key, const char* value)
{
    // Set before the flush command is examined, so a flush writes the file even when no key has
    // changed since the last write.
    m_bDirty = true;
    // This section name is reserved for commands: nothing is stored under it, and anything but the
    // flush is accepted without effect.
    if (section != nullptr && strcmp(section, "SYSTEM_COMMAND") == 0) {
        if (key != nullptr && value != nullptr && strcmp(key, "INI_FILE_FLUSH") == 0 &&
            strcmp(value, "NOW") == 0) {
            bool written = true;
            // Only the outcome of the write matters here, so the returned text is freed at once.
            MemoryManager::Free(WriteIniFile(&written));
            return written;
        }
        return true;
    }
    if (section == nullptr || key == nullptr) {
        return false;
    }
    const char* text = value != nullptr ? value : "";
    if (Key* k = GetKey(section, key)) {
        // The copy is made before the old value is freed because the new value may point into it,
        // for example when it came from ReadString.
        char* copy = CopyString(text);
        MemoryManager::Free(k->m_pValue);
        k->m_pValue = copy;
        return true;
    }
    Section* s = GetSection(section);
    if (s == nullptr) {
        s = NewSection(section, strlen(section));
        s->m_pNext = m_pSections;
        m_pSections = s;
    }
    Key* k = NewKey(key, strlen(key), text, strlen(text));
    k->m_pNext = s->m_pKeys;
    s->m_pKeys = k;
    return true;
}

bool IniFile::DeleteKey(const char* section, const char* key)
{
    m_bDirty = true;
    Section* s = GetSection(section);
    if (s == nullptr || key == nullptr) {
        return false;
    }
    // link points at the pointer that leads to the current key, be it m_pKeys or a previous key's
    // m_pNext, so removing the first key needs no special case. Only the first match goes; an
    // older duplicate then becomes the one GetKey finds.
    for (Key** link = &s->m_pKeys; *link != nullptr; link = &(*link)->m_pNext) {
        if (strcmp((*link)->m_pName, key) == 0) {
            Key* k = *link;
            *link = k->m_pNext;
            FreeKey(k);
            return true;
        }
    }
    return false;
}

bool IniFile::DeleteSection(const char* name)
{
    m_bDirty = true;
    if (name == nullptr) {
        return false;
    }
    // Unlinks as DeleteKey does, taking the section out of the list before FreeSection releases it
    // and its keys.
    for (Section** link = &m_pSections; *link != nullptr; link = &(*link)->m_pNext) {
        if (strcmp((*link)->m_pName, name) == 0) {
            Section* s = *link;
            *link = s->m_pNext;
            FreeSection(s);
            return true;
        }
    }
    return false;
}

// Must count exactly what WriteIniFile emits, which sizes its buffer by this and copies without
// checks. Section a with x=1 gives 5 bytes for the section line and 7 for x="1" with its line end,
// 12 in all.
int IniFile::CalcFileSize()
{
    size_t size = 0;
    for (const Section* s = m_pSections; s != nullptr; s = s->m_pNext) {
        size += strlen(s->m_pName) + 4; // [ ] CR LF
        for (const Key* k = s->m_pKeys; k != nullptr; k = k->m_pNext) {
            size += strlen(k->m_pName) + strlen(k->m_pValue) + 5; // = " " CR LF
        }
    }
    // -1 tells WriteIniFile that the text is too long for an int length.
    return size < INT_MAX ? static_cast<int>(size) : -1;
}

char* IniFile::WriteIniFile(bool* pWritten)
{
    // Set first so that the early return for an oversized document reports failure.
    if (pWritten != nullptr) {
        *pWritten = false;
    }
    const int size = CalcFileSize();
    if (size < 0) {
        return nullptr;
    }
    char* text = static_cast<char*>(MemoryManager::Alloc(static_cast<size_t>(size) + 1, __FILE__, __LINE__, false));
    char* p = text;
    // Appends s without its terminator and moves p on; one terminator is added after the last
    // line, in the extra byte allocated above.
    auto put = [&p](const char* s) {
        const size_t n = strlen(s);
        memcpy(p, s, n);
        p += n;
    };
    for (const Section* s = m_pSections; s != nullptr; s = s->m_pNext) {
        put("[");
        put(s->m_pName);
        put("]\r\n");
        for (const Key* k = s->m_pKeys; k != nullptr; k = k->m_pNext) {
            put(k->m_pName);
            put("=\"");
            put(k->m_pValue);
            put("\"\r\n");
        }
    }
    *p = '\0';

    bool written = true;
    // A clean document or one without a file skips the write and still reports success, as nothing
    // failed.
    if (m_bDirty && m_pFilename != nullptr) {
        // NOTE: a failed write keeps the document dirty so that the next write tries again.
        written = LoadSave::WriteFile(m_pFilename, text, size);
        if (written) {
            m_bDirty = false;
        }
    }
    if (pWritten != nullptr) {
        *pWritten = written;
    }
    return text;
}
