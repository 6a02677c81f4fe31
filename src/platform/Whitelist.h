// File-name whitelists: names outside the save area that the file layer still lets through.
// TODO: placeholder until the file layer consults them: the lists only.
#pragma once

// One entry: an owned copy of the name; with m_bPrefix the entry matches every name it is a
// UTF-8 prefix of (case-sensitive), else the whole name ignoring case.
struct KZWhitelistFilename {
    KZWhitelistFilename* m_pNext;
    char* m_pText;
    bool m_bPrefix;
};

// The save-area whitelist.
extern KZWhitelistFilename* g_pSaveWhitelist;

// Puts a new entry for name at the front of the list.
void AddToWhiteList(KZWhitelistFilename** list, const char* name, bool prefix);
// True when an entry of the list matches name.
bool IsFilenameInWhiteList(const KZWhitelistFilename* list, const char* name);
