// Languages: the "LANG" chunk's table of localised texts (string identifiers and, per
// language and region, one text per identifier) and the active language. The texts stay in
// the loaded file.
#pragma once

#include <cstdint>

class CLangMan {
public:
    struct SLanguage {
        const char* m_pName;
        const char* m_pRegion;
        const char** m_ppTexts; // m_NumStrings texts in identifier order (null: none)
    };

    // The "LANG" reader: the table, and language 0 active (-1 for an empty table). False for
    // a malformed chunk (the table is then empty).
    static bool Language_Load(const uint8_t* body, int size, const uint8_t* base);
    // Selects the language of that name and region: an exact match, else the last language
    // of that name with an empty region (or the first of that name), else language 0.
    static void SetActiveLanguage(const char* name, const char* region);
    // New copies of the active language's name and region (the caller frees them); both null
    // when no language is active.
    static void GetActiveLanguage(char** name, char** region);
    // Frees the table.
    static void Free();

    static int m_NumLanguages;
    static int m_NumStrings;
    static const char** m_StringIDs;
    static SLanguage* m_pLanguages;
    static int m_nActiveLanguage;
};
