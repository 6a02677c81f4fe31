// File-name whitelists: paths outside the working directory and the save area that the file
// layer still lets through, because the user picked them in a save dialog or another module
// opened them up. Entries are pushed at the front and never removed.
#pragma once

// One entry: a folder entry admits every path below the folder, a file entry that file only.
struct KZWhitelistFilename {
    KZWhitelistFilename* m_pNext;
    char* m_pName; // memory-manager copy
    bool m_bIsDirectory;
};

// The save whitelist, which the save-area mapping consults.
extern KZWhitelistFilename* g_pSaveWhitelist;
// The files picked in open dialogs (kept, consulted by nothing).
extern KZWhitelistFilename* g_pLoadWhitelist;
// Folders the file layer reads from but never writes to (installed workshop items): their
// paths map as bundle paths, never as save-area paths.
extern KZWhitelistFilename* g_pReadWhitelist;

// Pushes a new entry for a copy of name at the front of the list.
void AddToWhiteList(KZWhitelistFilename** list, const char* name, bool isDirectory);
// True when an entry admits path: a folder entry when path is the folder or lies below it
// (compared exactly, at a '/' boundary), a file entry when the whole path equals it ignoring case.
bool IsFilenameInWhiteList(const KZWhitelistFilename* list, const char* path);
// True when a folder entry admits path; file entries are ignored.
bool IsDirectoryInWhitelist(const KZWhitelistFilename* list, const char* path);
