// Languages: reading the "LANG" chunk and choosing the active language. Every count and
// offset of the chunk is checked before the table is built, so a malformed chunk leaves an
// empty table.

#include "gameloop/Language.h"

#include "core/MemoryManager.h"
#include "platform/DataFile.h"

#include <cstring>

// Builds one static table of text pointers from a chunk of offsets and keeps the index of the
// active language beside it. A load empties the table first and empties it again if any text fails
// to resolve, so the selection methods find either a whole table or none. Selecting changes only
// the index. It has to follow the load, since a selection on an empty table is ignored and a load
// sets the index again.
int CLangMan::m_NumLanguages = 0;
int CLangMan::m_NumStrings = 0;
const char** CLangMan::m_StringIDs = nullptr;
CLangMan::SLanguage* CLangMan::m_pLanguages = nullptr;
int CLangMan::m_nActiveLanguage = -1;

namespace {

// Resolves count text offsets at p into out (0 stays null).
bool ReadTexts(CChunkReader& r, const uint8_t* p, int count, const char** out, const char* what, int language)
{
    for (int i = 0; i < count; ++i)
        if (!r.Text((uint32_t)WAD_Int(p + 4 * i), out[i], "language %d %s %d", language, what, i))
            return false;
    return true;
}

} // namespace

void CLangMan::Free()
{
    for (int i = 0; i < m_NumLanguages && m_pLanguages; ++i)
        MemoryManager::Free(m_pLanguages[i].m_ppTexts);
    MemoryManager::Free(m_pLanguages);
    MemoryManager::Free(m_StringIDs);
    m_pLanguages = nullptr;
    m_StringIDs = nullptr;
    m_NumLanguages = m_NumStrings = 0;
    m_nActiveLanguage = -1;
}

bool CLangMan::Language_Load(const uint8_t* body, int size, const uint8_t* base)
{
    Free();
    CChunkReader r("LANG", body, size);
    int32_t languages, strings;
    if (!r.Word(4, languages, "language count") || !r.Word(8, strings, "string count"))
        return false;
    // A chunk without languages or strings is accepted: the table stays empty and the active index
    // stays -1.
    if (languages <= 0 || strings <= 0)
        return true;
    // S identifiers, then L blocks of S + 2 offsets.
    if (!r.Fits(12, (uint32_t)strings, 4, "string identifiers") ||
        !r.Fits(12 + 4u * (uint32_t)strings, (uint32_t)languages, 4ull * ((uint64_t)strings + 2), "languages"))
        return false;
    m_StringIDs = (const char**)MemoryManager::Alloc(sizeof(char*) * (size_t)strings, __FILE__, __LINE__, true);
    m_pLanguages = (SLanguage*)MemoryManager::Alloc(sizeof(SLanguage) * (size_t)languages, __FILE__, __LINE__, true);
    if (!m_StringIDs || !m_pLanguages) {
        Free();
        return r.Fail("no memory for %d languages of %d strings", languages, strings);
    }
    // The counts are set before the texts are read because Free walks m_NumLanguages entries, and
    // a failure below relies on it to release the text arrays allocated so far.
    m_NumLanguages = languages;
    m_NumStrings = strings;
    bool ok = ReadTexts(r, body + 12, strings, m_StringIDs, "identifier", -1);
    // With 3 strings the identifiers fill bytes 12 to 23, so the first block starts at 24. Its
    // name offset is at 24, its region at 28 and its texts from 32, and the next block starts 20
    // bytes on, at 44.
    const uint8_t* block = body + 12 + 4 * strings;
    for (int l = 0; ok && l < languages; ++l, block += 4 * (strings + 2)) {
        SLanguage& lang = m_pLanguages[l];
        lang.m_ppTexts = (const char**)MemoryManager::Alloc(sizeof(char*) * (size_t)strings, __FILE__, __LINE__, true);
        ok = lang.m_ppTexts && r.Text((uint32_t)WAD_Int(block), lang.m_pName, "language %d name", l) &&
             r.Text((uint32_t)WAD_Int(block + 4), lang.m_pRegion, "language %d region", l) &&
             ReadTexts(r, block + 8, strings, lang.m_ppTexts, "text", l);
    }
    if (!ok) {
        Free();
        return false;
    }
    m_nActiveLanguage = 0;
    return true;
}

void CLangMan::SetActiveLanguage(const char* name, const char* region)
{
    if (!name || !region || m_NumLanguages <= 0)
        return;
    int fallback = -1;
    for (int i = 0; i < m_NumLanguages; ++i) {
        const SLanguage& l = m_pLanguages[i];
        bool sameName = l.m_pName && strcmp(l.m_pName, name) == 0;
        if (!sameName)
            continue;
        if (l.m_pRegion && strcmp(l.m_pRegion, region) == 0) {
            m_nActiveLanguage = i;
            return;
        }
        // For regions "US", "" and "GB" under one name, a request for "FR" takes "US" first,
        // replaces it with "" and leaves "GB" alone.
        if (fallback < 0 || !l.m_pRegion || !l.m_pRegion[0])
            fallback = i;
    }
    m_nActiveLanguage = fallback >= 0 ? fallback : 0;
}

void CLangMan::GetActiveLanguage(char** name, char** region)
{
    if (!name || !region)
        return;
    *name = *region = nullptr;
    if (m_nActiveLanguage < 0 || m_nActiveLanguage >= m_NumLanguages)
        return;
    const SLanguage& l = m_pLanguages[m_nActiveLanguage];
    *name = KZStrDup(l.m_pName);
    *region = KZStrDup(l.m_pRegion);
}
