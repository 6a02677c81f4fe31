// The map's text forms. The current form is the hex envelope (version 402, also 401) holding
// the entry count and each entry's key and value records in iteration order. The legacy form is
// plain text, entries "flag:key:value" separated by one character, where the flag's bit 0 makes
// the key and bit 1 the value a string (two upper-case hex digits per byte), and numbers are up
// to 16 upper-case hex digits of the double's bit pattern, most significant first.
//
// A text is read into a separate map that replaces the entries only once the whole text has
// been read, so a damaged text never costs the map its contents.
#include "containers/DsMap.h"

#include "containers/DsValues.h"
#include "containers/Stream.h"
#include "core/MemoryManager.h"

#include <cstring>
#include <utility>

namespace {

int UpperHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool EndOfField(char c)
{
    return c == '\0' || c == ',' || c == ':';
}

// A legacy string field into v (holding nothing); p ends on the character after the field.
bool ReadLegacyString(const char*& p, RValue* v)
{
    const char* start = p;
    while (!EndOfField(*p))
        ++p;
    const size_t digits = (size_t)(p - start);
    if (digits % 2 != 0)
        return false;
    char* text = (char*)KZ_ALLOC(digits / 2 + 1, true);
    if (!text)
        return false;
    for (size_t i = 0; i < digits / 2; ++i) {
        const int hi = UpperHexDigit(start[2 * i]);
        const int lo = UpperHexDigit(start[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            KZ_FREE(text);
            return false;
        }
        text[i] = (char)(hi * 16 + lo);
    }
    KZAdoptString(v, text, (int32_t)strlen(text));
    return true;
}

// A legacy number field into v: fewer than 16 digits fill the high-order bytes; more are
// refused rather than spill past the 8 bytes of the double.
bool ReadLegacyNumber(const char*& p, RValue* v)
{
    uint64_t bits = 0;
    int digits = 0;
    for (; !EndOfField(*p); ++p, ++digits) {
        const int d = UpperHexDigit(*p);
        if (d < 0 || digits == 16)
            return false;
        bits |= (uint64_t)d << (60 - 4 * digits);
    }
    double value;
    memcpy(&value, &bits, sizeof value);
    RV_SetReal(v, value);
    return true;
}

bool ReadLegacyField(const char*& p, bool isString, RValue* v)
{
    return isString ? ReadLegacyString(p, v) : ReadLegacyNumber(p, v);
}

} // namespace

char* CDS_Map::WriteToString()
{
    CStream s(0);
    s.WriteInteger(402);
    s.WriteInteger(Size());
    for (MapStore* e = m_pHash->First(); e; e = m_pHash->Next(e)) {
        WriteValue(&s, &e->m_key);
        WriteValue(&s, &e->m_value);
    }
    return DS_StreamToText(&s);
}

bool CDS_Map::ReadFromString(const char* text, bool)
{
    // NOTE: the legacy flag is not needed: the legacy form is recognised by its own shape.
    if (!text || !text[0] || !text[1])
        return false;
    CDS_Map read(m_pHash->Mask() + 1);
    if (!(text[1] == ':' ? read.ReadLegacy(text) : read.ReadHex(text)))
        return false;
    // The old entries go without destroying the containers they name.
    m_pHash->Clear(eDelete_Delete);
    std::swap(m_pHash, read.m_pHash);
    return true;
}

bool CDS_Map::ReadHex(const char* text)
{
    CStream s(0);
    int32_t version = 0;
    int32_t count = 0;
    if (!DS_OpenText(&s, text, &version) || (version != 401 && version != 402))
        return false;
    if (!DS_ReadCount(&s, DS_READ_CURRENT, 2, &count))
        return false;
    RValue key, value;
    RV_Clear(&key);
    RV_Clear(&value);
    for (int32_t i = 0; i < count; ++i) {
        if (!ReadValue(&key, &s, DS_READ_CURRENT) || !ReadValue(&value, &s, DS_READ_CURRENT)) {
            FREE_RValue(&key);
            FREE_RValue(&value);
            return false;
        }
        Add(&key, &value); // a repeated key keeps its first value
    }
    FREE_RValue(&key);
    FREE_RValue(&value);
    return true;
}

bool CDS_Map::ReadLegacy(const char* text)
{
    const char* p = text;
    while (*p) {
        const int flag = *p++ - '0';
        if (*p++ != ':')
            return false;
        RValue key, value;
        RV_Clear(&key);
        RV_Clear(&value);
        bool ok = ReadLegacyField(p, (flag & 1) != 0, &key) && *p++ == ':' && ReadLegacyField(p, (flag & 2) != 0, &value);
        if (ok) // entries are appended as they come, without a duplicate check
            ok = m_pHash->Insert(DS_MapKeyHash(&key), &key, &value) != nullptr;
        FREE_RValue(&key);
        FREE_RValue(&value);
        if (!ok)
            return false;
        if (*p)
            ++p; // the separator
    }
    return true;
}
