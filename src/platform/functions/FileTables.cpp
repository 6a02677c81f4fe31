// The open-file tables of the file script functions and the slot helpers they share.
#include "platform/functions/FileTables.h"

#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "platform/KZFile.h"
#include "platform/LoadSave.h"
#include "platform/ShellHooks.h"

// Each table is a pair of parallel arrays indexed by slot: a record with the pointers and a status
// that tells whether the slot is in use. An opener takes a free slot, then fills the record and
// status together; the close functions release the record's file and text and clear both again.
SBinaryFile g_BinaryFiles[FILE_SLOTS];
bool bfilestatus[FILE_SLOTS];
STextFile g_TextFiles[FILE_SLOTS];
int filestatus[FILE_SLOTS];

namespace {

template <class T>
int FreeSlot(const T* open)
{
    // Slot 0 is skipped because it belongs to the legacy file. One template serves both status
    // arrays, since false and FILE_CLOSED both test as zero.
    for (int slot = 1; slot < FILE_SLOTS; ++slot) {
        if (!open[slot])
            return slot;
    }
    Error_Show_Action("Cannot open another file (maximum exceeded).", false);
    return -1;
}

} // namespace

int File_FreeSlot(const bool* open) { return FreeSlot(open); }

int File_FreeSlot(const int* status) { return FreeSlot(status); }

// The range test must come first, as it keeps a slot number from a script from indexing outside
// the table.
bool File_BinaryOpen(int slot) { return slot >= 1 && slot < FILE_SLOTS && bfilestatus[slot]; }

bool File_TextIs(int slot, int state) { return slot >= 1 && slot < FILE_SLOTS && filestatus[slot] == state; }

void File_CloseBinary(int slot)
{
    SBinaryFile& f = g_BinaryFiles[slot];
    LoadSave::fclose(f.m_pFile);
    MemoryManager::Free(f.m_pPath);
    f = SBinaryFile{};
    bfilestatus[slot] = false;
}

void File_CloseText(int slot)
{
    STextFile& f = g_TextFiles[slot];
    LoadSave::fclose(f.m_pFile);
    if (f.m_pSysFile)
        fclose(f.m_pSysFile);
    MemoryManager::Free(f.m_pName);
    f = STextFile{};
    filestatus[slot] = FILE_CLOSED;
}

void File_ResetTables()
{
    Secure_Mode = false;
    // Starts at 0, unlike the slot search, so the legacy slot is emptied too.
    for (int slot = 0; slot < FILE_SLOTS; ++slot) {
        g_BinaryFiles[slot] = SBinaryFile{};
        bfilestatus[slot] = false;
        g_TextFiles[slot] = STextFile{};
        filestatus[slot] = FILE_CLOSED;
    }
}

bool File_ExistingPath(const char* name, char* out, int size, bool saveOtherwise)
{
    // The save area is asked first, so a saved file hides a bundled one of the same name.
    if (LoadSave::SaveFileExists(name))
        return LoadSave::_GetSaveFileName(out, size, name);
    if (LoadSave::BundleFileExists(name))
        return LoadSave::_GetBundleFileName(out, size, name);
    if (saveOtherwise)
        return LoadSave::_GetSaveFileName(out, size, name);
    if (size > 0)
        out[0] = '\0';
    return false;
}
