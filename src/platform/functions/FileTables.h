// The open-file tables of the file script functions. Scripts name an open file by its slot:
// binary files use slots 1 to 31 of the binary table, text files slots 1 to 31 of the text
// table, whose slot 0 is the legacy single file (a file of the system library).
#pragma once

#include <cstdio>

struct _KZFILE;

constexpr int FILE_SLOTS = 32;

// Text-file states.
enum { FILE_CLOSED = 0, FILE_READING = 1, FILE_WRITING = 2 };

struct SBinaryFile {
    char* m_pPath;      // the mapped path (memory-manager copy), or null
    int m_Mode;         // 0 read, 1 write, 2 read and write
    _KZFILE* m_pFile;
};

struct STextFile {
    char* m_pName;      // the mapped path, or "FileFromString" (memory-manager copy), or null
    _KZFILE* m_pFile;   // slots 1 to 31
    FILE* m_pSysFile;   // slot 0: the legacy single file
};

extern SBinaryFile g_BinaryFiles[FILE_SLOTS];
extern bool bfilestatus[FILE_SLOTS];
extern STextFile g_TextFiles[FILE_SLOTS];
extern int filestatus[FILE_SLOTS];

// The lowest free slot from 1 to 31 of a table's open flags; when all are open reports "Cannot
// open another file (maximum exceeded)." and gives -1.
int File_FreeSlot(const bool* open);
int File_FreeSlot(const int* status);
// True when slot is a binary slot from 1 to 31 that is open.
bool File_BinaryOpen(int slot);
// True when slot is a text slot from 1 to 31 in the state.
bool File_TextIs(int slot, int state);
// Closes a binary slot's file through the file layer (written back when writable) and frees it.
void File_CloseBinary(int slot);
// Closes a text slot's file (slot 0: the legacy file) and frees it.
void File_CloseText(int slot);
// Empties both tables (nothing is closed) and clears Secure_Mode.
void File_ResetTables();

// The path a name is opened from: its save-area path when it exists there, else its bundle path
// when it exists there, else (with saveOtherwise) its save-area path. False (and "") when there
// is none.
bool File_ExistingPath(const char* name, char* out, int size, bool saveOtherwise);
